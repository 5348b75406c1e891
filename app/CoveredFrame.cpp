// The window's frames beneath a full-screen ad.
#include "app/CoveredFrame.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/UiSystem.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/services/MediationSdk.h"
#include "sdk/services/SimScheduler.h"

namespace app {

bool CoveredFrame::Covered() { return sdk::services::MediationSdk::Get().Fullscreen().showing; }

void CoveredFrame::Step(engine::World& world, AdOverlay* overlay, float dt) {
    // Only the real clock moves: it is the ad's countdown and the simulations' clock; the game's
    // clocks and frame count hold, as its frames do.
    engine::Time::realtimeSinceStartup += std::max(dt, 0.0f);
    sdk::services::SimScheduler::Instance().Tick();
    // The overlay first, so a press lands on the ad drawn over everything.
    if (overlay) overlay->Update();
    world.ui().RoutePointer(engine::Input::Apply(world.locals(), world.input()));
    if (sdk::MainThreadDispatcher::HasInstance()) sdk::MainThreadDispatcher::Instance().Update();
}

}  // namespace app
