// Vector, quaternion and colour types of the runtime, and the angle helpers the game uses.
#pragma once

#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Whether a and b hold the same bits: -0 differs from 0, and a NaN equals its own copy.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Stores value into field unless field holds the same bits already; true when it changed.
template <class T>
bool AssignBits(T& field, const T& value) {
    if (SameBits(field, value)) return false;
    field = value;
    return true;
}

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

constexpr float Deg2Rad = 0.017453292f;
constexpr float Rad2Deg = 57.29578f;

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
Quaternion EulerToQuaternion(Vector3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation; inverse of EulerToQuaternion.
Vector3 QuaternionToEuler(Quaternion q);
// Shortest signed difference b - a of two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace engine
