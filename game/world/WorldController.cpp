// The honey hint.
#include "game/world/WorldController.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "game/ui/UIManager.h"

namespace game {

void WorldController::Reflect(engine::Fields& f) { f("honeyTutorial", honeyTutorial); }

void WorldController::Awake() {
    if (!instance) instance = this;
}

void WorldController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void WorldController::HoneyTutorial() {
    if (engine::PlayerPrefs::GetInt("HoneyTutorial") == 1) return;
    engine::PlayerPrefs::SetInt("HoneyTutorial", 1);
    if (!honeyTutorial) return;
    engine::Transform& card = honeyTutorial->transform();
    honeyTutorial->SetActive(true);
    if (card.parent()) card.parent()->gameObject().SetActive(true);
    card.localScale = {0, 0, 0};
    UIManager::tutorialShowing = true;
    engine::Time::timeScale = 0;
    // Real time: the card grows although the game is frozen.
    engine::Tweens::LocalScale(card, {1, 1, 1}, 0.5f).SetRealTime();
}

void WorldController::CheckActivity(bool) {}

HIVE_COMPONENT(WorldController)

}  // namespace game
