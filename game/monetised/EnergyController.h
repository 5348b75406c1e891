// The ad-break meter: a bar that shrinks over 61 seconds and is restarted by rewarded ads. Holds
// the bar and its restart; what happens when the bar runs out (the panel, the ad break and the
// thank-you jars) comes with the ad-break meter.
#pragma once

#include "engine/WorldLocal.h"

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

class EnergyController : public engine::Component {
public:
    static inline engine::WorldLocal<EnergyController*> instance{nullptr};

    engine::Ref<engine::RectTransform> fillRect;  // the bar
    engine::Tween fillTween;
    engine::Vector2 startDeltaSize{0, 0};  // the bar's full size, as the scene sets it

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Restarts the countdown from a full bar.
    void ResetFill();
    // The bar ran out. Not built yet: this does nothing.
    void OpenPowerPanel();
};

}  // namespace game
