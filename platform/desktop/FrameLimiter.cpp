// Sleep-then-spin frame limiting on SDL's performance counter.
#include "platform/desktop/FrameLimiter.h"

#include <SDL.h>

namespace platform {

FrameLimiter::FrameLimiter()
    : last_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double FrameLimiter::Wait(int fps) {
    double target = fps > 0 ? 1.0 / fps : 0.0;
    auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_; };
    // Sleep while more than 2 ms remain (sleeps overshoot by about a millisecond), then spin.
    for (double left = target - elapsed(); left > 0.002; left = target - elapsed())
        SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000));
    while (elapsed() < target) {
    }
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    return dt;
}

}  // namespace platform
