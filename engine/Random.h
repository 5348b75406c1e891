// Seeded uniform random numbers of the current world: float ranges include both ends, integer ranges exclude
// the top.
#pragma once

#include <cstdint>
#include <random>

#include "engine/WorldLocal.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed) { Engine().seed(seed); }
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max) { return min + (max - min) * value(); }
    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max) {
        if (max <= min) return min;
        uint32_t span = static_cast<uint32_t>(max - min);
        return min + static_cast<int>(Engine()() % span);
    }
    // Uniform in [0, 1], both ends included.
    static float value() { return static_cast<float>(Engine()()) / 4294967295.0f; }

private:
    static std::mt19937& Engine() { return engine_; }
    static inline WorldLocal<std::mt19937> engine_{12345u};
};

}  // namespace engine
