// The tutorial hints.
#include "game/world/WorldController.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "game/core/Ledger.h"
#include "game/core/Progress.h"
#include "game/core/Singleton.h"
#include "game/player/CameraController.h"
#include "game/world/ShopPlane.h"

namespace game {

using engine::PlayerPrefs;

// Runs the one-time hints, using stored keys so that none fires twice. A trigger first passes
// FirstTime, then either shows its card at once through ImmediateHint, or goes through CameraHint,
// which turns the camera to a target, if there is one, and leaves the card to the SetCameraAnim
// routine. Both paths end by raising UIManager::tutorialShowing and setting the time scale to 0,
// and neither is set back by these methods.
void WorldController::Reflect(engine::Fields& f) {
    f("openNewWorldText", openNewWorldText);
    f("old", old);
    f("warriorBeeUI", warriorBeeUI);
    f("woodTutorialUI", woodTutorialUI);
    f("bearTutorialUI", bearTutorialUI);
    f("IOTutorialUI", IOTutorialUI);
    f("flowerTutorial", flowerTutorial);
    f("honeyTutorial", honeyTutorial);
    f("wood", wood);
    f("bear", bear);
}

void WorldController::Awake() { RegisterInstance(instance, this); }

void WorldController::OnDestroy() { UnregisterInstance(instance, this); }

void WorldController::Start() {
    CheckActivity(false);
    FlowerTutorial();
}

void WorldController::CheckActivity(bool b) {
    engine::GameObject* label = nullptr;
    if (old)
        if (auto* plot = old->GetComponent<ShopPlane>()) label = plot->LabelGroup();
    if (Progress::Get("EnemyTutorial") == 1) {
        if (openNewWorldText) openNewWorldText->SetActive(false);
        WarriorTurorial();
        if (b && label) label->SetActive(true);
    } else if (label) {
        label->SetActive(false);
    }
}

bool WorldController::FirstTime(const std::string& key) {
    if (Progress::Get(key) == 1) return false;
    PlayerPrefs::SetInt(key, 1);
    return true;
}

void WorldController::ShowCard(engine::GameObject& card) {
    card.SetActive(true);
    if (engine::Transform* parent = card.transform().parent()) parent->gameObject().SetActive(true);
    card.transform().SetLocalScale({0, 0, 0});
    // Real time: the card grows although the game is frozen.
    engine::Tweens::LocalScale(card.transform(), {1, 1, 1}, 0.5f).SetRealTime();
}

void WorldController::ImmediateHint(const std::string& key, engine::GameObject* card) {
    if (!FirstTime(key) || !card) return;
    ShowCard(*card);
    Ledger::tutorialShowing = true;
    engine::Time::timeScale = 0;
}

void WorldController::FlowerTutorial() { ImmediateHint("FlowerTutorial", flowerTutorial.get()); }
void WorldController::HoneyTutorial() { ImmediateHint("HoneyTutorial", honeyTutorial.get()); }

void WorldController::CameraHint(engine::Transform* target, engine::Ref<engine::GameObject> card) {
    if (target)
        if (CameraController* camera = CameraController::instance)
            camera->SetCameraPosition(*target, 1, 1, 1);
    // The routine takes the reference by value, so it keeps its own copy through both waits.
    StartRoutine(SetCameraAnim(std::move(card)));
}

void WorldController::WarriorTurorial() {
    if (!FirstTime("WarriorTutorial")) return;
    CameraHint(openNewWorldText ? &openNewWorldText->transform() : nullptr, warriorBeeUI);
}

void WorldController::CheckWood() {
    if (!FirstTime("WoodTutorial")) return;
    CameraHint(wood.get(), woodTutorialUI);
}

void WorldController::CheckBear() {
    if (!FirstTime("BearTutorial")) return;
    engine::Transform* target = nullptr;
    if (bear) {
        // A point between the camera and the bear; the marker stays in the scene.
        engine::Vector3 at = bear->position();
        // Steps 1.5 units back against the view: looking along +z at a bear at z = 10, the marker
        // lands at z = 8.5.
        if (engine::Camera* camera = engine::Camera::main()) at -= camera->transform().forward() * 1.5f;
        engine::GameObject& marker = gameObject().world().CreateObject("BearView");
        marker.transform().SetPosition(at);
        target = &marker.transform();
    }
    CameraHint(target, bearTutorialUI);
}

void WorldController::CheckIO() {
    if (!FirstTime("IOTutorial")) return;
    // Without a target the camera stays where it is and only the delayed card follows.
    CameraHint(nullptr, IOTutorialUI);
}

engine::Routine WorldController::SetCameraAnim(engine::Ref<engine::GameObject> card) {
    co_await engine::Seconds{kCardDelay};
    if (card) ShowCard(*card);
    Ledger::tutorialShowing = true;
    engine::Time::timeScale = 0;
    // Frozen time: this wait only begins to pass once the hint is dismissed.
    co_await engine::Seconds{kCardStay};
    if (card) card->SetActive(false);
}

HIVE_COMPONENT(WorldController)

}  // namespace game
