// Start hooks and fresh start of the SDK.
#include "sdk/SdkRuntime.h"

#include "engine/WorldLocal.h"
#include "sdk/Ads/Hybid/HyBidWorkaround.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/SdkState.h"
#include "sdk/Core/TideWell.h"
#include "sdk/Events/EventTracker.h"
#include "sdk/services/SimulatedServices.h"
#include "sdk/services/SimulationState.h"

namespace sdk {

namespace {
engine::WorldLocal<std::string> commandLineKnobs;
engine::WorldLocal<RunClock> clock{RunClock::Frames};
}  // namespace

void SdkRuntime::SetRunClock(RunClock c) { clock = c; }
RunClock SdkRuntime::runClock() { return clock; }

void SdkRuntime::SetCommandLineKnobs(std::string file) { commandLineKnobs = std::move(file); }

bool SdkRuntime::BeforeFirstScene() {
    services::SimulatedServices::ApplyPackaged();
    const std::string& knobs = commandLineKnobs;
    bool ok = knobs.empty() || services::SimulatedServices::ApplyFile(knobs);
    // The fix looks for the mediated network, so it runs after every knob that can hide it.
    HyBidWorkaround::SetOffset();
    return ok;
}

void SdkRuntime::AfterFirstScene() {
    TideWell::AfterSceneLoad();
    EventTracker::Initialize();
}

void SdkRuntime::StartFresh() {
    MainThreadDispatcher::Retire();
    // The simulations first: their callback thread may still hand work to the SDK's state.
    services::SimulationState::Renew();
    SdkState::Renew();
}

}  // namespace sdk
