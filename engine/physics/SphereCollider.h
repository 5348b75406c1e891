// A sphere collider; its radius scales by the largest absolute world scale axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void Reflect(Fields& f) override;
    Shape WorldShape() const override;
};

}  // namespace engine
