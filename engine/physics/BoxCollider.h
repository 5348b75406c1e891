// A box collider, oriented by its object's world rotation and sized by its world scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vector3& size = size_;
    void SetSize(Vector3 s) { Assign(size_, s); }

protected:
    Shape BuildWorldShape() const override;
    Vector3 Dimensions() const override { return size_; }
    void ReflectDimensions(Fields& f) override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
