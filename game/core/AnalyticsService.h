// A stand-in for the analytics SDK: the game only ever starts it, so it records the start calls.
#pragma once

namespace game {

class AnalyticsService {
public:
    // The analytics SDK's initialise call (no arguments).
    static void Initialize() { ++initializeCalls_; }
    static int initializeCalls() { return initializeCalls_; }
    static void ResetForTests() { initializeCalls_ = 0; }

private:
    static inline int initializeCalls_ = 0;
};

}  // namespace game
