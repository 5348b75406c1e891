// A stand-in for the analytics SDK: the game only ever starts it, so it records the start calls.
#pragma once

#include "engine/WorldLocal.h"

namespace game {

class AnalyticsService {
public:
    // The analytics SDK's initialise call (no arguments).
    static void Initialize() { ++initializeCalls_; }
    static int initializeCalls() { return initializeCalls_; }

private:
    static inline engine::WorldLocal<int> initializeCalls_{0};
};

}  // namespace game
