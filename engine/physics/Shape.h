// A collider's shape in world space (sphere or oriented box) and the overlap and ray tests on it.
#pragma once

#include "engine/Math.h"

namespace engine {

struct Shape {
    enum class Kind { Sphere, Box };

    Kind kind = Kind::Sphere;
    Vector3 center{0, 0, 0};
    // Box: unit axes and half extents along them. Sphere: halfExtents.x is the radius.
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 halfExtents{0, 0, 0};
    // Axis-aligned bounds, for the broad phase.
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};

    static Shape Sphere(Vector3 center, float radius);
    static Shape Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfExtents);

    bool operator==(const Shape&) const = default;
    float radius() const { return halfExtents.x; }
    bool BoundsOverlap(const Shape& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    // Touching counts as overlapping.
    bool Overlaps(const Shape& o) const;
    bool Contains(Vector3 point) const;
    // Distance along a unit direction to where the ray enters the shape, and the surface normal
    // there; false when it misses within maxDistance or starts inside: a ray cast from within a
    // collider does not hit that collider.
    bool Cast(Vector3 origin, Vector3 direction, float maxDistance, float& distance, Vector3& normal) const;
};

}  // namespace engine
