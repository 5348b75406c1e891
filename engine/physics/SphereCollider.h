// A sphere collider; its radius scales by the largest absolute world scale axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    const float& radius = radius_;
    void SetRadius(float r) { Assign(radius_, r); }

protected:
    Shape BuildWorldShape() const override;
    Vector3 Dimensions() const override { return Vector3(radius_, 0, 0); }
    void ReflectDimensions(Fields& f) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
