// Start hooks, fresh start and end of the SDK.
#include "sdk/SdkRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/WorldLocal.h"
#include "sdk/Ads/Hybid/HyBidWorkaround.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/Review.h"
#include "sdk/Core/SdkState.h"
#include "sdk/Core/TideWell.h"
#include "sdk/Events/EventTracker.h"
#include "sdk/services/SimulatedServices.h"
#include "sdk/services/SimulationState.h"

namespace sdk {

namespace {
engine::WorldLocal<std::string> commandLineKnobs;
engine::WorldLocal<RunClock> clock{RunClock::Frames};

// One world's SDK and simulated outside SDKs, held here so that they end in one stated order
// (End) whichever way the run ends: a fresh start, or the world going.
struct Runtime {
    Runtime() { Begin(); }
    ~Runtime() { End(); }
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void Begin() {
        simulation = std::make_unique<services::Simulation>();
        sdk = std::make_unique<engine::WorldLocals>();
    }
    void End();

    std::unique_ptr<services::Simulation> simulation;
    std::unique_ptr<engine::WorldLocals> sdk;
    uint64_t run = 0;
};
engine::WorldLocal<Runtime> runtime;

// The runtime ending on this thread: while its world destroys it, its world's slot is already
// empty, and the SDK's own names (SdkLocal, SimulationLocal) reach it through this.
thread_local Runtime* ending = nullptr;

Runtime& Current() { return ending ? *ending : runtime.value(); }

services::Simulation& CurrentSimulation() {
    Runtime& r = Current();
    if (!r.simulation) {
        std::fputs("hive-island: a simulated SDK was used after the SDK's runtime ended them\n", stderr);
        std::abort();
    }
    return *r.simulation;
}

[[maybe_unused]] const bool simulationsHeld =
    (services::SimulationState::SetHolder(&CurrentSimulation), true);

// The order of the end, each step for what the next ones drop:
// 1. Threads. The review prompt's worker is joined, then the simulations' callback thread runs
//    what it was handed (callbacks reach the SDK's formats, which are all still here) and is
//    joined: from here on only the main thread runs.
// 2. The dispatcher, with the actions it still held: none of them runs.
// 3. The simulations: their SDKs, knobs, records and handlers, then the scheduler with its timed
//    work. Nothing is left to call them: the SDK's values that point into them are only dropped.
// 4. The SDK's values: its formats, settings, keys, events and the logger's level.
void Runtime::End() {
    Runtime* outer = std::exchange(ending, this);
    Review::StopWorker();
    simulation->StopThread();
    MainThreadDispatcher::Retire();
    simulation->Clear();
    simulation.reset();
    sdk->Clear();
    sdk.reset();
    ending = outer;
}
}  // namespace

engine::WorldLocals& SdkState::Locals() { return *Current().sdk; }

uint64_t SdkState::run() { return Current().run; }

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
    Runtime& r = runtime.value();
    r.End();
    r.Begin();
    ++r.run;
}

}  // namespace sdk
