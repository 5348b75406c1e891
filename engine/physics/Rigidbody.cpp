// Rigid body registration and motion.
#include "engine/physics/Rigidbody.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace engine {

HIVE_COMPONENT(Rigidbody)

void Rigidbody::Reflect(Fields& f) {
    f("velocity", velocity);
    f("isKinematic", isKinematic);
}

void Rigidbody::OnEnable() { gameObject().world().physics().Add(*this); }

void Rigidbody::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

void Rigidbody::Advance(float dt) {
    if (isKinematic || velocity == Vector3(0)) return;
    Transform& t = transform();
    Vector3 step = velocity * dt;
    if (!t.parent()) {
        t.SetLocalPosition(t.localPosition + step);
        return;
    }
    // Into the parent's space by its rotation and scale: cheaper than inverting its matrix.
    Vector3 scale = t.parent()->lossyScale();
    if (glm::any(glm::lessThan(glm::abs(scale), Vector3(1e-12f)))) return;  // a flattened parent
    t.SetLocalPosition(t.localPosition + (glm::inverse(t.parent()->rotation()) * step) / scale);
}

}  // namespace engine
