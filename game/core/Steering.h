// The straight pursuit of the wasps and fighter bees: a capped step toward a point and a turn
// that eases toward facing it.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "game/core/FlatDirection.h"

namespace game {

// Moves from toward to by at most maxStep, landing exactly on to when it is nearer than that.
inline engine::Vector3 StepToward(engine::Vector3 from, engine::Vector3 to, float maxStep) {
    engine::Vector3 d = to - from;
    float length = glm::length(d);
    if (length <= maxStep || length == 0.0f) return to;
    return from + d / length * maxStep;
}

// Yaw that faces along a flat direction: 90 - atan2(dz, dx) in degrees.
inline engine::Quaternion FacingRotation(engine::Vector3 flatDirection) {
    return engine::EulerToQuaternion(
        {0, 90.0f - std::atan2(flatDirection.z, flatDirection.x) * 57.29578f, 0});
}

// Normalised linear blend of rotations along the shorter way, factor clamped to 0..1.
inline engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0) b = -b;
    engine::Quaternion q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                         a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

}  // namespace game
