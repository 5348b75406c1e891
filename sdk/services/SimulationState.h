// The simulated outside SDKs' per-run values in the current world, kept together so that a fresh
// start in a running world replaces them at once: the SDKs, their knobs and records, and the
// scheduler with its callback thread.
#pragma once

#include "engine/WorldLocal.h"

namespace sdk::services {

class SimScheduler;

class SimulationState {
public:
    static engine::WorldLocals& Locals();
    static SimScheduler& Scheduler();
    // Adds the scheduler's tick to the current world's frame once per world.
    static void HookFrame();
    // Every simulation of this world back to its defaults: the background thread is stopped
    // after what it was handed, then every SDK, knob, record and handler is dropped.
    static void Renew();
};

// One of the simulations' per-run values.
template <class T>
using SimulationLocal = engine::WorldLocal<T, &SimulationState::Locals>;

}  // namespace sdk::services
