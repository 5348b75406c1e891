// The SDK's per-run values in the current world, kept together so that a fresh start of the SDK
// in a running world (a scenario starting it as a new process would) replaces them at once. The
// SDK's runtime (sdk/SdkRuntime.h) holds them and ends them in its stated order.
#pragma once

#include <cstdint>

#include "engine/WorldLocal.h"

namespace sdk {

class SdkState {
public:
    static engine::WorldLocals& Locals();
    // Counts fresh starts in this world: work begun in an earlier run checks it before going on.
    static uint64_t run();
};

// One of the SDK's per-run values.
template <class T>
using SdkLocal = engine::WorldLocal<T, &SdkState::Locals>;

}  // namespace sdk
