// Wasp raid singleton.
#include "game/enemies/EnemyController.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "game/core/Progress.h"
#include "game/core/Singleton.h"
#include "game/enemies/EnemyBee.h"

namespace game {

void EnemyController::Reflect(engine::Fields& f) { f("enemies", enemies); }

void EnemyController::Awake() {
    RegisterInstance(instance, this);
    RegisterInstance(IRaids::current, this);
}

void EnemyController::OnDestroy() {
    UnregisterInstance(instance, this);
    UnregisterInstance(IRaids::current, this);
}

void EnemyController::SetAttack() {
    // A wasp of this wave still to come out counts as alive: a companion that dies the moment it
    // comes out (its queen has no bees) must not start the next wave.
    for (auto& enemy : enemies)
        if (auto* wasp = enemy ? enemy->GetComponent<EnemyBee>() : nullptr;
            wasp && (!wasp->dead || wasp->respawnPending))
            return;
    SetAttack2();
}

void EnemyController::SetAttack2() {
    // "World" counts the worlds opened beyond the first: one more wasp per opened world.
    int world = Progress::Get("World");
    for (int i = 0; i <= world && i < static_cast<int>(enemies.size()); ++i)
        if (auto* wasp = enemies[static_cast<size_t>(i)]
                             ? enemies[static_cast<size_t>(i)]->GetComponent<EnemyBee>()
                             : nullptr)
            wasp->CreateEnemy();
}

HIVE_COMPONENT(EnemyController)

}  // namespace game
