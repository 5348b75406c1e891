// Box collider shape.
#include "engine/physics/BoxCollider.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace engine {

// Combines the box's size with its object's placement into a world shape.
HIVE_COMPONENT(BoxCollider)

void BoxCollider::ReflectDimensions(Fields& f) { f("size", size_); }

Shape BoxCollider::BuildWorldShape() const {
    Placement p = WorldPlacement();
    return Shape::Box(p.center, p.axes, glm::abs(size) * p.scale * 0.5f);
}

}  // namespace engine
