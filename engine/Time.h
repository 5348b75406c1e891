// Frame time of the running world: scaled and unscaled, the global scale and the frame count.
#pragma once

namespace engine {

struct Time {
    static inline float deltaTime = 0;          // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline float timeScale = 1;
    static inline float time = 0;               // scaled seconds since start
    static inline float unscaledTime = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float fixedDeltaTime = 0.02f;  // physics step of scaled time
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame (a stall) counts as this long
    static inline int frameCount = 0;
    static inline int targetFrameRate = -1;  // -1: the platform's default
};

}  // namespace engine
