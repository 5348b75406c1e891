// The honey-road test world with wasp raids: a wasp per queen slot under the controller (model
// at child 0, coming-out effect at child 1) with its home point, the off-screen pointer with its
// arrow on the HUD, the follow camera, and worker and fighter bees added by each test.
#pragma once

#include <vector>

#include "GameWorld.h"
#include "game/enemies/EnemyBee.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyDetector.h"
#include "game/enemies/FighterBee.h"
#include "game/hive/BeeController.h"
#include "game/player/CameraController.h"

namespace game_tests {

class RaidWorld : public GameWorld {
public:
    static constexpr int kWasps = 7;

    RaidWorld();

    // Home of wasp i, well away from the hives and the player's start.
    static engine::Vector3 HomeAt(int i) { return {10.0f * static_cast<float>(i), 0.2f, 40}; }
    // A worker bee of a queen at a world position, registered with the director; it has no
    // patch to harvest, so it waits where it is.
    game::BeeController& AddWorkerBee(int queen, engine::Vector3 at);
    // A fighter bee hunting wasp id, guarding a world position.
    game::FighterBee& AddFighter(int id, engine::Vector3 at);
    // Brings wasp i out at its home at once, as a wave does after its wait.
    game::EnemyBee& Release(int i);
    game::EnemyBee& Wasp(int i) const { return *wasps[static_cast<size_t>(i)]; }
    bool ModelShown(int i) const;
    // Loose jars on the ground, as the director dropped them.
    int LooseJars() const;

    std::vector<game::EnemyBee*> wasps;
    game::EnemyController* controller = nullptr;
    game::EnemyDetector* detector = nullptr;
    game::CameraController* follow = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* navigator = nullptr;
    engine::GameObject* hitCard = nullptr;
};

}  // namespace game_tests
