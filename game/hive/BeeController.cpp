// Worker bee state and its start-up levels.
#include "game/hive/BeeController.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace game {

void BeeController::Reflect(engine::Fields& f) {
    f("beeID", beeID);
    f("speed", speed);
    f("capacity", capacity);
    f("collectSpeed", collectSpeed);
    f("collectedFlowers", collectedFlowers);
    f("countToCreateEnergy", countToCreateEnergy);
    f("empty", empty);
    f("isAlive", isAlive);
    f("enemySelected", enemySelected);
}

void BeeController::Awake() {
    enemySelected = false;
    empty = false;
    isAlive = true;
}

void BeeController::Start() {
    speed = 0.6f + 0.1f * static_cast<float>(engine::PlayerPrefs::GetInt("PlayerSpeed1", 1));
    capacity = engine::PlayerPrefs::GetInt("PlayerCapacity1", 1);
    collectSpeed = 0.6f + 0.1f * static_cast<float>(engine::PlayerPrefs::GetInt("PlayerPower1", 1));
    FindNewFlower();
}

void BeeController::FindNewFlower() {}

HIVE_COMPONENT(BeeController)

}  // namespace game
