// The raid test world.
#include "RaidWorld.h"

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace game_tests {

using engine::GameObject;
using engine::Vector3;

RaidWorld::RaidWorld() {
    GameObject& homes = Create("Homes");
    GameObject& enemies = Create("Enemies");
    controller = &enemies.AddComponent<game::EnemyController>();
    for (int i = 0; i < kWasps; ++i) {
        GameObject& home = Create("Home" + std::to_string(i), &homes.transform());
        home.transform().SetPosition(HomeAt(i));
        GameObject& wasp = Create("Wasp" + std::to_string(i), &enemies.transform());
        wasp.transform().SetPosition({100, 0.2f, 100});
        wasp.transform().SetLocalScale({0.2f, 0.2f, 0.2f});
        Create("Model", &wasp.transform()).AddComponent<engine::Animator>();
        Create("Spawn", &wasp.transform()).AddComponent<engine::ParticleSystem>();
        auto& bee = wasp.AddComponent<game::EnemyBee>();
        bee.enemyHome = home;
        wasps.push_back(&bee);
        controller->enemies.emplace_back(wasp);
    }

    camera = &Create("MainCamera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    camera->transform().SetPosition({0, 3, -1.75f});
    camera->transform().SetEulerAngles({60, 0, 0});
    follow = &camera->AddComponent<game::CameraController>();
    follow->beeKeeper = player->transform();
    follow->offset = {0, 3, -1.75f};

    navigator = &Create("Navigator", &hud->transform());
    auto& arrow = navigator->AddComponent<engine::RectTransform>();  // as the scene's: its tip is the pivot
    arrow.SetSizeDelta({64, 64});
    arrow.SetPivot({0.5f, 1});
    navigator->SetActive(false);
    GameObject& hint = Create("Hint", &hud->transform());
    hitCard = &Create("Card", &hint.transform());
    hitCard->AddComponent<engine::RectTransform>();
    hitCard->transform().SetLocalScale({0, 0, 0});
    hitCard->SetActive(false);
    hint.SetActive(false);
    for (auto* wasp : wasps) wasp->hitEnemyUI = *hitCard;

    GameObject& pointer = Create("Pointer");
    detector = &pointer.AddComponent<game::EnemyDetector>();
    detector->navigator = navigator->GetComponent<engine::RectTransform>();
    for (int i = 0; i < kWasps; ++i)
        detector->enemies.emplace_back(wasps[static_cast<size_t>(i)]->gameObject());
}

game::BeeController& RaidWorld::AddWorkerBee(int queen, Vector3 at) {
    // The number is the list size before this bee is added, so the names count up with the list.
    GameObject& bee = Create("Worker" + std::to_string(game->bees.size()));
    bee.transform().SetPosition(at);
    auto& c = bee.AddComponent<game::BeeController>();
    c.beeID = queen;
    game->bees.emplace_back(bee);
    return c;
}

game::FighterBee& RaidWorld::AddFighter(int id, Vector3 at) {
    GameObject& fighter = Create("Fighter" + std::to_string(id));
    fighter.transform().SetPosition(at);
    Create("Model", &fighter.transform()).AddComponent<engine::Animator>();
    auto& f = fighter.AddComponent<game::FighterBee>();
    f.id = id;
    return f;
}

game::EnemyBee& RaidWorld::Release(int i) {
    // The index is not checked, so i must be from 0 to kWasps - 1.
    Wasp(i).Reincarnate();
    return Wasp(i);
}

bool RaidWorld::ModelShown(int i) const { return Wasp(i).transform().GetChild(0).gameObject().activeSelf(); }

// A director without a honey parent counts as no jars.
int RaidWorld::LooseJars() const { return game->honeyParent ? game->honeyParent->childCount() : 0; }

}  // namespace game_tests
