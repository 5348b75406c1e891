// Particle bursts: spawning, motion and expiry.
#include "platform/desktop/render/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace platform {

namespace {
constexpr float kGravity = 6.0f;
}  // namespace

void ParticleField::Emit(const engine::ParticleSystem& s, float dt) {
    SystemState& st = systems_[s.handle().key()];
    st.seen = true;
    if (s.plays() != st.plays) {
        st.plays = s.plays();
        st.owed = 0;
        if (s.isActiveAndEnabled() && s.isPlaying() && !s.loop) Spawn(s, s.burst);
    }
    if (s.loop && s.isPlaying() && s.isActiveAndEnabled() && s.duration > 0) {
        st.owed += static_cast<float>(s.burst) * dt / s.duration;
        int n = static_cast<int>(st.owed);
        st.owed -= static_cast<float>(n);
        Spawn(s, n);
    }
}

void ParticleField::Spawn(const engine::ParticleSystem& s, int count) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f), unit(0.0f, 1.0f);
    glm::vec3 origin = s.transform().position();
    glm::vec3 scale = s.transform().lossyScale();
    float sizeScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // A loop's particles live one duration; a burst's live its duration but at most 1.5 s, so a
    // long effect does not leave debris hanging.
    float life = s.loop ? std::max(s.duration, 0.1f) : std::clamp(s.duration, 0.1f, 1.5f);
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
        glm::vec3 d{u(random_), u(random_) * 0.5f + 0.7f, u(random_)};  // outwards, mostly up
        d = glm::normalize(d);
        Particle p;
        p.position = origin;
        p.velocity = d * s.speed * (0.6f + 0.4f * unit(random_));
        p.spinAxis = glm::normalize(glm::vec3{u(random_), u(random_), u(random_)} + glm::vec3(0, 0.01f, 0));
        p.color = s.color;
        p.size = s.size * sizeScale * (0.7f + 0.6f * unit(random_));
        p.age = 0;
        p.life = life * (0.75f + 0.25f * unit(random_));
        p.spin = u(random_) * 6.0f;
        particles_.push_back(p);
    }
}

void ParticleField::Advance(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= kGravity * dt;
        p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);  // air drag
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    std::erase_if(systems_, [](const auto& kv) { return !kv.second.seen; });
    for (auto& [key, state] : systems_) state.seen = false;
}

float ParticleField::ScaleAt(const Particle& p) {
    float u = std::clamp(p.age / std::max(p.life, 1e-4f), 0.0f, 1.0f);
    return 1.0f - u * u;
}

}  // namespace platform
