// Holds frames to the rate the game asks for (Time::targetFrameRate, 60 when unset); a safety
// net under vsync and the only limit without it.
#pragma once

#include <cstdint>

namespace platform {

class FrameLimiter {
public:
    FrameLimiter();
    // Waits until a frame at the given rate is over; returns the seconds since the last call.
    double Wait(int framesPerSecond);

private:
    uint64_t last_;
    double frequency_;
};

}  // namespace platform
