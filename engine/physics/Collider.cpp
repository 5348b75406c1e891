// Collider registration and its world placement.
#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/Fields.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace engine {

void Collider::Reflect(Fields& f) {
    f("isTrigger", isTrigger);
    f("center", center);
}

void Collider::OnEnable() { gameObject().world().physics().Add(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

Shape Collider::WorldShape() const { return KeptWorldShape(); }

const Shape& Collider::KeptWorldShape() const {
    uint64_t stamp = transform().worldStamp();
    Vector3 dimensions = Dimensions();
    ShapeCache& c = shapeCache_;
    if (c.builds != 0 && c.stamp == stamp && std::memcmp(&c.center, &center, sizeof(Vector3)) == 0 &&
        std::memcmp(&c.dimensions, &dimensions, sizeof(Vector3)) == 0)
        return c.shape;
    c.shape = BuildWorldShape();
    c.stamp = stamp;
    c.center = center;
    c.dimensions = dimensions;
    if (++c.builds == 0) c.builds = 1;
    return c.shape;
}

Collider::Placement Collider::WorldPlacement() const {
    // Position, rotation and scale composed up the parent chain: far cheaper than the matrix and,
    // like the transform's lossy scale, it leaves out the skew of scaled, rotated parents.
    const Transform& t = transform();
    Vector3 position = t.localPosition + t.localRotation * (t.localScale * center);
    Quaternion rotation = t.localRotation;
    Vector3 scale = t.localScale;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        position = p->localPosition + p->localRotation * (p->localScale * position);
        rotation = p->localRotation * rotation;
        scale *= p->localScale;
    }
    glm::mat3 axes = glm::mat3_cast(rotation);
    Placement placement;
    placement.center = position;
    for (int i = 0; i < 3; ++i) placement.axes[i] = axes[i];
    placement.scale = glm::abs(scale);
    return placement;
}

}  // namespace engine
