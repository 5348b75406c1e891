// One world's simulations, and the way to the current world's.
#include "sdk/services/SimulationState.h"

#include <cstdio>
#include <cstdlib>

#include "engine/World.h"
#include "sdk/services/SimScheduler.h"

namespace sdk::services {

namespace {
Simulation& (*holder)() = nullptr;
// Per world, not per run: a renewal replaces the scheduler, not the hook.
engine::WorldLocal<bool> hooked{false};

Simulation& Current() {
    if (!holder) {
        std::fputs("hive-island: the simulated SDKs were used with no runtime to hold them\n", stderr);
        std::abort();
    }
    return holder();
}
}  // namespace

Simulation::Simulation()
    : scheduler_(std::make_unique<SimScheduler>()), locals_(std::make_unique<engine::WorldLocals>()) {}

Simulation::~Simulation() { Clear(); }

void Simulation::Clear() {
    StopThread();
    locals_->Clear();
}

void Simulation::StopThread() { scheduler_->StopBackground(); }

void SimulationState::SetHolder(Simulation& (*current)()) { holder = current; }

engine::WorldLocals& SimulationState::Locals() { return Current().locals(); }
SimScheduler& SimulationState::Scheduler() { return Current().scheduler(); }

void SimulationState::HookFrame() {
    if (hooked) return;
    hooked = true;
    // Looked up each frame: a renewal replaces the scheduler, not the hook.
    engine::World::Current().AddFrameHook(engine::FramePhase::BeforeInput, [] { Scheduler().Tick(); });
}

}  // namespace sdk::services
