// Wing beats, hover, lunge and wobble.
#include "platform/desktop/render/AnimatorMotion.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Animator.h"

namespace platform {

namespace {
constexpr float kTau = 6.2831853f;
}  // namespace

float PhaseOf(engine::Handle h) {
    uint32_t x = h.slot * 2654435761u ^ h.generation * 40503u;
    return static_cast<float>(x % 1000u) / 1000.0f;
}

AnimatorMotion::Pose AnimatorMotion::Evaluate(bool fly, bool stun, float sinceHit, float t, float phase) {
    Pose pose;
    glm::vec3 offset{0, 0, 0};
    glm::vec3 euler{0, 0, 0};  // degrees
    if (fly) {
        // About nine beats a second: quick enough to read as buzzing, slow enough for 60 Hz.
        pose.wingAngle = 0.6f * std::sin((t * 9.0f + phase) * kTau) + 0.15f;
        offset.y += 0.06f * std::sin((t * 1.4f + phase) * kTau);
        // The extra 0.25 puts the pitch a quarter cycle ahead of the bob, so it peaks as the body
        // rises through the middle.
        euler.x += 3.0f * std::sin((t * 1.4f + phase + 0.25f) * kTau);
    } else {
        pose.wingAngle = -0.12f;  // folded down at rest
    }
    if (sinceHit >= 0 && sinceHit < kLungeSeconds) {
        float u = sinceHit / kLungeSeconds;
        // Half a sine wave: 0 at the start, the full 0.45 at 0.15 s and back to 0 at 0.3 s, so the
        // body returns without a jump.
        offset.z += kLungeDistance * std::sin(u * 3.14159265f);
        euler.x += 12.0f * std::sin(u * 3.14159265f);  // nose down into the strike
    }
    if (stun) {
        euler.z += 20.0f * std::sin((t * 3.0f + phase) * kTau);
        euler.y += 10.0f * std::sin((t * 1.5f + phase) * kTau);
        offset.y -= 0.08f;
        // Replaces the wing angle chosen above, while the stun offsets add to hover and lunge.
        pose.wingAngle = 0.2f * std::sin((t * 4.0f + phase) * kTau) - 0.1f;
    }
    pose.local = glm::translate(glm::mat4(1), offset) * glm::mat4_cast(engine::EulerToQuaternion(euler));
    return pose;
}

AnimatorMotion::Pose AnimatorMotion::Update(engine::Animator& a, float t) {
    State& s = states_[a.handle().key()];
    s.animator = a.handle();
    bool hit = a.GetBool("Hit");
    if (hit && !s.hit) s.hitAt = t;
    s.hit = hit;
    return Evaluate(a.GetBool("Fly"), a.GetBool("Stun"), t - s.hitAt < 0 ? -1 : t - s.hitAt, t * a.speed,
                    PhaseOf(a.handle()));
}

void AnimatorMotion::Prune() {
    std::erase_if(states_,
                  [](const auto& kv) { return engine::Registry::Get(kv.second.animator) == nullptr; });
}

}  // namespace platform
