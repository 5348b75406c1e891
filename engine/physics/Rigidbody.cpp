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
    if (t.parent())
        t.SetPosition(t.position() + velocity * dt);
    else
        t.localPosition += velocity * dt;
}

}  // namespace engine
