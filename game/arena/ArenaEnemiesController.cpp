// The arena match's singleton.
#include "game/arena/ArenaEnemiesController.h"

#include "engine/ComponentTypes.h"

namespace game {

void ArenaEnemiesController::Awake() {
    if (!Instance) Instance = this;
}

void ArenaEnemiesController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ArenaEnemiesController::CheckEnd() {}

HIVE_COMPONENT(ArenaEnemiesController)

}  // namespace game
