// The simulated outside SDKs' per-run values in one world: the SDKs, their knobs and records, and
// the scheduler with its callback thread. The SDK's runtime (sdk/SdkRuntime.h) holds each world's
// and ends them in its stated order; a fresh start replaces them at once.
#pragma once

#include <memory>

#include "engine/WorldLocal.h"

namespace sdk::services {

class SimScheduler;

// One world's simulations.
class Simulation {
public:
    Simulation();
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    engine::WorldLocals& locals() { return *locals_; }
    SimScheduler& scheduler() { return *scheduler_; }
    // Runs what the callback thread was handed, then ends it.
    void StopThread();
    // Ends the thread, then drops every SDK, knob, record and handler (the thread runs the SDKs'
    // callbacks, so it ends before they go); the scheduler and its timed work go with the object.
    void Clear();

private:
    std::unique_ptr<SimScheduler> scheduler_;
    std::unique_ptr<engine::WorldLocals> locals_;
};

class SimulationState {
public:
    // Where the current world's simulations are: set once, before any is used, by their owner.
    static void SetHolder(Simulation& (*current)());
    static engine::WorldLocals& Locals();
    static SimScheduler& Scheduler();
    // Adds the scheduler's tick to the current world's frame once per world.
    static void HookFrame();
};

// One of the simulations' per-run values.
template <class T>
using SimulationLocal = engine::WorldLocal<T, &SimulationState::Locals>;

}  // namespace sdk::services
