// Collider fields, registration and its world placement.
#include "engine/physics/Collider.h"

#include "engine/Fields.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace engine {

void Collider::SetIsTrigger(bool trigger) { Assign(isTrigger_, trigger); }

void Collider::SetCenter(Vector3 c) { Assign(center_, c); }

void Collider::Reflect(Fields& f) {
    // Reflection may write the fields (scene loading, copying, the inspector): a write that
    // changed them counts as a setter's would.
    const bool trigger = isTrigger_;
    const Vector3 c = center_, dimensions = Dimensions();
    f("isTrigger", isTrigger_);
    f("center", center_);
    ReflectDimensions(f);
    if (trigger != isTrigger_ || !SameBits(c, center_) || !SameBits(dimensions, Dimensions()))
        FieldsChanged();
}

void Collider::FieldsChanged() {
    ++fieldStamp_;
    PlacementChanged();
}

void Collider::PlacementChanged() {
    if (physics_) physics_->Moved(*this);
}

void Collider::OnEnable() { gameObject().world().physics().Add(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

Shape Collider::WorldShape() const { return KeptWorldShape(); }

const Shape& Collider::KeptWorldShape() const {
    uint64_t stamp = transform().worldStamp();
    ShapeCache& c = shapeCache_;
    if (c.worldStamp == stamp && c.fieldStamp == fieldStamp_) return c.shape;
    c.shape = BuildWorldShape();
    c.worldStamp = stamp;
    c.fieldStamp = fieldStamp_;
    return c.shape;
}

Collider::Placement Collider::WorldPlacement() const {
    // Position, rotation and scale composed up the parent chain: far cheaper than the matrix and,
    // like the transform's lossy scale, it leaves out the skew of scaled, rotated parents.
    const Transform& t = transform();
    Vector3 position = t.localPosition + t.localRotation * (t.localScale * center_);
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
