// Frame time of the running world: scaled and unscaled, the global scale and the frame count.
#pragma once

#include "engine/WorldLocal.h"

namespace engine {

struct Time {
    static inline WorldLocal<float> deltaTime{0.0f};          // scaled seconds of this frame
    static inline WorldLocal<float> unscaledDeltaTime{0.0f};  // real seconds of this frame
    static inline WorldLocal<float> timeScale{1.0f};
    static inline WorldLocal<float> time{0.0f};  // scaled seconds since start
    static inline WorldLocal<float> unscaledTime{0.0f};
    static inline WorldLocal<float> realtimeSinceStartup{0.0f};
    static inline WorldLocal<float> fixedDeltaTime{0.02f};  // physics step of scaled time
    // A longer frame (a stall) counts as this long.
    static inline WorldLocal<float> maximumDeltaTime{1.0f / 3.0f};
    static inline WorldLocal<int> frameCount{0};
    static inline WorldLocal<int> targetFrameRate{-1};  // -1: the platform's default
};

}  // namespace engine
