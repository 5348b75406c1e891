// The particles of every ParticleSystem: a burst of `burst` particles on each Play (spread over
// each `duration` while looping), flying out at `speed`, falling, spinning and shrinking away
// over their life. They advance on scaled game time, so they freeze while the game is paused.
#pragma once

#include <random>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class ParticleSystem;
}

namespace platform {

class ParticleField {
public:
    struct Particle {
        glm::vec3 position, velocity, spinAxis;
        engine::Color color;
        float size, age, life, spin;
    };

    // Emits for one system this frame (call once per system per frame, before Advance).
    void Emit(const engine::ParticleSystem& system, float dt);
    // Moves every particle by dt seconds and drops the dead ones; forgets systems that are gone.
    void Advance(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's draw scale: full size at birth, nothing at the end of its life.
    static float ScaleAt(const Particle& p);
    void Clear() { particles_.clear(), systems_.clear(); }

private:
    struct SystemState {
        int plays = 0;
        float owed = 0;  // fractional particles of a loop carried to the next frame
        bool seen = false;
    };
    void Spawn(const engine::ParticleSystem& s, int count);

    std::vector<Particle> particles_;
    std::unordered_map<uint64_t, SystemState> systems_;
    std::mt19937 random_{7};
    static constexpr size_t kMaxParticles = 20000;
};

}  // namespace platform
