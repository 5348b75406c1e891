// Wasp raid singleton.
#include "game/enemies/EnemyController.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace game {

void EnemyController::Reflect(engine::Fields& f) { f("enemies", enemies); }

void EnemyController::Awake() {
    if (!instance) instance = this;
}

void EnemyController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EnemyController::SetAttack2() {}

HIVE_COMPONENT(EnemyController)

}  // namespace game
