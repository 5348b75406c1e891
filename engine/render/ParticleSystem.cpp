// Particle effect timing on scaled game time.
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Time.h"

namespace engine {

// Keeps no running timer: Play stamps the scaled time, and isPlaying and elapsed work out their
// answers from that stamp whenever asked.
HIVE_COMPONENT(ParticleSystem)

void ParticleSystem::Reflect(Fields& f) {
    f("color", color);
    f("burst", burst);
    f("duration", duration);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("size", size);
    f("speed", speed);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Play() {
    playing_ = true;
    startTime_ = Time::time;
    ++plays_;
}

bool ParticleSystem::isPlaying() const { return playing_ && (loop || Time::time - startTime_ < duration); }

float ParticleSystem::elapsed() const {
    float t = Time::time - startTime_;
    // With duration 2 and 5 seconds passed, a loop gives 1. A zero duration skips fmod, which
    // would return NaN.
    return loop && duration > 0 ? std::fmod(t, duration) : t;
}

}  // namespace engine
