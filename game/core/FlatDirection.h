// Directions and distances on the ground plane between two points.
#pragma once

#include <cmath>

#include "engine/Math.h"

namespace game {

// Unit vector of (T.x - P.x, 0, T.z - P.z), or zero when that length is at most 0.00001.
inline engine::Vector3 FlatDirection(engine::Vector3 from, engine::Vector3 to) {
    engine::Vector3 d{to.x - from.x, 0.0f, to.z - from.z};
    float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (length <= 0.00001f) return {0, 0, 0};
    return d / length;
}

// Horizontal (x and z) distance between two points.
inline float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace game
