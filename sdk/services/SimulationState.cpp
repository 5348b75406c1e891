// The holder of the simulations' per-run values in each world.
#include "sdk/services/SimulationState.h"

#include <memory>

#include "engine/World.h"
#include "sdk/services/SimScheduler.h"

namespace sdk::services {

namespace {
struct Held {
    Held() { Fresh(); }
    ~Held() { Drop(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    void Fresh() {
        scheduler = std::make_unique<SimScheduler>();
        locals = std::make_unique<engine::WorldLocals>();
    }
    // The scheduler's thread runs the SDKs' callbacks, so it ends before they go.
    void Drop() {
        if (scheduler) scheduler->StopBackground();
        if (locals) locals->Clear();
        locals.reset();
        scheduler.reset();
    }

    bool hooked = false;
    std::unique_ptr<SimScheduler> scheduler;
    std::unique_ptr<engine::WorldLocals> locals;
};
engine::WorldLocal<Held> held;
}  // namespace

engine::WorldLocals& SimulationState::Locals() { return *held.value().locals; }
SimScheduler& SimulationState::Scheduler() { return *held.value().scheduler; }

void SimulationState::HookFrame() {
    Held& h = held.value();
    if (h.hooked) return;
    h.hooked = true;
    // Looked up each frame: a renewal replaces the scheduler, not the hook.
    engine::World::Current().AddFrameHook(engine::FramePhase::BeforeInput, [] { Scheduler().Tick(); });
}

void SimulationState::Renew() {
    Held& h = held.value();
    h.Drop();
    h.Fresh();
}

}  // namespace sdk::services
