// A sphere collider; its radius scales by the largest absolute world scale axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void Reflect(Fields& f) override;

protected:
    Shape BuildWorldShape() const override;
    Vector3 Dimensions() const override { return Vector3(radius, 0, 0); }
};

}  // namespace engine
