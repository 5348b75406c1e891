// Sphere collider shape.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace engine {

HIVE_COMPONENT(SphereCollider)

void SphereCollider::ReflectDimensions(Fields& f) { f("radius", radius_); }

Shape SphereCollider::BuildWorldShape() const {
    Placement p = WorldPlacement();
    float scale = std::max({p.scale.x, p.scale.y, p.scale.z});
    return Shape::Sphere(p.center, std::abs(radius) * scale);
}

}  // namespace engine
