// A rigid body: its velocity moves its object at every fixed physics step. No forces, no gravity.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Physics;

class Rigidbody : public Component {
public:
    // World units per second of scaled time.
    Vector3 velocity{0, 0, 0};
    // A kinematic body is moved only by the game; its velocity is ignored.
    bool isKinematic = false;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    void Advance(float dt);

    Physics* physics_ = nullptr;
    uint32_t slot_ = 0;
};

}  // namespace engine
