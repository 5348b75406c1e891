// The SDK's start-up states.
#pragma once

#include <cstdint>

namespace sdk {

enum class InitializationStatus : int32_t { NotInitialized = 0, Initializing = 1, Initialized = 2 };

}  // namespace sdk
