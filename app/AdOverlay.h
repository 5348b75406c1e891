// Draws the simulated advertisements in the window: a full-screen overlay with a countdown and
// a close button while an interstitial or rewarded ad shows, and the banner: a standard banner
// size in density-independent units (the interface's units), centred on the bottom edge; and the
// audio ad's logo while a spot plays, at its screen anchor or on the rectangle it is linked to.
// While a full-screen ad shows, the banner and the logo are hidden beneath it.
#pragma once

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace app {

class AdOverlay : public engine::Component {
public:
    // Builds the overlay's canvas and widgets as a root object kept across scene switches.
    static AdOverlay& Create(engine::World& world);

    void Update() override;

private:
    // The banner's size follows the screen: the leaderboard on a wide screen, else the phone
    // banner.
    void SizeBanner();
    // Shows the logo while a spot plays and nothing is drawn over it.
    void PlaceAudioLogo(bool visible);

    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::GameObject> fullscreen_, closeButton_, banner_, audioLogo_;
    engine::Ref<engine::Text> countdown_, bannerLabel_, audioLabel_;
};

}  // namespace app
