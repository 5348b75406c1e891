// Draws the simulated advertisements in the window: a full-screen overlay with a countdown and
// a close button while an interstitial or rewarded ad shows, and the banner strip.
#pragma once

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace app {

class AdOverlay : public engine::Component {
public:
    // Builds the overlay's canvas and widgets as a root object kept across scene switches.
    static AdOverlay& Create(engine::World& world);

    void Update() override;

private:
    engine::Ref<engine::GameObject> fullscreen_, closeButton_, banner_;
    engine::Ref<engine::Text> countdown_;
};

}  // namespace app
