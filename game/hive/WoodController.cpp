// Tree regrowth.
#include "game/hive/WoodController.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"

namespace game {

// Regrows a chopped tree in one timed routine: Restart closes it to chopping, waits, brings every
// child log back from zero scale and then opens it again.
void WoodController::Reflect(engine::Fields& f) { f("canWood", canWood); }

void WoodController::Start() { canWood = true; }

void WoodController::Restart() { StartRoutine(Wait()); }

engine::Routine WoodController::Wait() {
    canWood = false;
    co_await engine::Seconds{kBareSeconds};
    for (engine::Transform& log : transform().children()) {
        log.gameObject().SetActive(true);
        log.SetLocalScale({0, 0, 0});
        engine::Tweens::LocalScale(log, {1, 1, 1}, kGrowSeconds);
    }
    // Logs that are still growing cannot be chopped.
    co_await engine::Seconds{kGrowSeconds};
    canWood = true;
}

HIVE_COMPONENT(WoodController)

}  // namespace game
