// What a ray cast found: the collider, the point and surface normal where the ray entered it, and
// the distance from the origin.
#pragma once

#include "engine/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;

    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

}  // namespace engine
