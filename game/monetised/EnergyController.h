// The ad-break meter: a bar that shrinks over 61 seconds; when it runs out the game freezes
// behind a panel, and closing the panel asks for an interstitial. An interstitial really shown
// also starts an audio ad when one is ready and drops five honey jars around the player. Rewarded
// ads restart the bar.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/WorldLocal.h"
#include "engine/ui/RectTransform.h"
#include "game/core/IAdBreakMeter.h"

namespace game {

class EnergyController : public engine::Component, public IAdBreakMeter {
public:
    static inline engine::WorldLocal<EnergyController*> instance{nullptr};

    engine::Ref<engine::GameObject> powerPanel;   // shown and hidden with its parent
    engine::Ref<engine::RectTransform> fillRect;  // the bar; its parent is the bar's frame
    engine::Tween fillTween;
    engine::Vector2 startDeltaSize{0, 0};  // the bar's full size, as the scene sets it

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Restarts the countdown from a full bar; a paused meter stays paused.
    void ResetFill() override;
    // Hides the bar's frame and pauses the countdown; ContinueFill shows and resumes it.
    void PauseFill() override;
    void ContinueFill() override;
    // The bar ran out: the panel covers the screen and the game freezes.
    void OpenPowerPanel();
    // The panel's close control: the ad break, then a full bar and the game running again.
    void ClosePowerPanel();
    // The thank-you for an interstitial that is really shown.
    void ShowPlayOn();

private:
    void ShowPanel(bool shown);

    bool paused_ = false;  // between PauseFill and ContinueFill
};

}  // namespace game
