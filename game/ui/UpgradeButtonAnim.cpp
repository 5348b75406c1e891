// The upgrade button's pulse.
#include "game/ui/UpgradeButtonAnim.h"

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"

namespace game {

// Keeps the button pulsing without a timer or Update: a pulse grows, its completion callback
// shrinks it back, and that tween's callback starts the next pulse.
void UpgradeButtonAnim::Start() { SetScale(); }

void UpgradeButtonAnim::SetScale(int pulse) {
    engine::Ref<UpgradeButtonAnim> self(this);
    engine::Tweens::LocalScale(transform(), {kPeak, kPeak, kPeak}, kHalfPulse)
        .SetEase(engine::Ease::InQuad)
        .SetDelay(pulse == 0 ? kRest : 0)
        .OnComplete([self, pulse] {
            if (!self) return;
            engine::Tweens::LocalScale(self->transform(), {1, 1, 1}, kHalfPulse)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([self, pulse] {
                    // Indices run 0, 1, 2, 0, and only 0 carries the rest: 60 + 3 * 1 = 63 s.
                    if (self) self->SetScale((pulse + 1) % kPulses);
                });
        });
}

HIVE_COMPONENT(UpgradeButtonAnim)

}  // namespace game
