// The glint sweep.
#include "game/ui/GlowButton.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"

namespace game {

// Parks the glint at the left end when shown, then lets a routine send it to the right end again
// and again.
void GlowButton::Reflect(engine::Fields& f) {
    f("rangeX", rangeX);
    f("timeToMove", timeToMove);
}

void GlowButton::OnEnable() {
    transform().SetLocalPosition({-rangeX, 0, 0});
    StartRoutine(Sweep());
}

// Hiding ends the chain, the sweep under way included.
void GlowButton::OnDisable() { engine::Tweens::Kill(transform()); }

engine::Routine GlowButton::Sweep() {
    for (;;) {
        co_await engine::Seconds{kEvery};
        transform().SetLocalPosition({-rangeX, 0, 0});
        engine::Tweens::LocalMove(transform(), {rangeX, 0, 0}, timeToMove);
    }
}

HIVE_COMPONENT(GlowButton)

}  // namespace game
