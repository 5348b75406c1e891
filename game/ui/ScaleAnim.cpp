// The breathing scale.
#include "game/ui/ScaleAnim.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"

namespace game {

// Runs an endless pair of scale tweens, each started by the other's completion: half an interval
// up to largeScale, half an interval down to smallScale, then Grow again.
void ScaleAnim::Reflect(engine::Fields& f) {
    f("smallScale", smallScale);
    f("largeScale", largeScale);
    f("interval", interval);
}

void ScaleAnim::Start() { Grow(); }

void ScaleAnim::Grow() {
    engine::Ref<ScaleAnim> self(this);
    engine::Tweens::LocalScale(transform(), largeScale, interval * 0.5f)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([self] {
            // The element may be gone when a tween completes; an empty self ends the cycle here.
            if (!self) return;
            engine::Tweens::LocalScale(self->transform(), self->smallScale, self->interval * 0.5f)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([self] {
                    if (self) self->Grow();
                });
        });
}

HIVE_COMPONENT(ScaleAnim)

}  // namespace game
