// A frame of the window while a full-screen ad covers the game, as a phone pauses an app beneath
// an ad: real time passes for the ad, the simulated SDKs run their timed work, the SDK's
// dispatcher drains and the ad's overlay follows and takes the player's presses, while nothing of
// the scene runs (no component, physics step, routine or tween), so coins, the ad-break meter and
// cooldowns hold where they were. Headless runs never take these frames.
#pragma once

#include "app/AdOverlay.h"
#include "engine/World.h"

namespace app {

class CoveredFrame {
public:
    // Whether a full-screen ad covers the game now.
    static bool Covered();
    // One frame of dt real seconds beneath the ad, with the input the front end reported.
    static void Step(engine::World& world, AdOverlay* overlay, float dt);
};

}  // namespace app
