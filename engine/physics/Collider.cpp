// Collider registration and its world placement.
#include "engine/physics/Collider.h"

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

Collider::Placement Collider::WorldPlacement() const {
    glm::mat4 m = transform().localToWorldMatrix();
    Placement p;
    p.center = Vector3(m * glm::vec4(center, 1));
    Quaternion rotation{1, 0, 0, 0};
    bool haveRotation = false;
    for (int i = 0; i < 3; ++i) {
        Vector3 column(m[i]);
        float length = glm::length(column);
        p.scale[i] = length;
        if (length > 1e-12f) {
            p.axes[i] = column / length;
        } else {
            // A zero scale leaves no direction in the matrix; take it from the rotation.
            if (!haveRotation) rotation = transform().rotation(), haveRotation = true;
            Vector3 unit(0);
            unit[i] = 1;
            p.axes[i] = rotation * unit;
        }
    }
    return p;
}

}  // namespace engine
