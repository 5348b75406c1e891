// A box collider, oriented by its object's world rotation and sized by its world scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    void Reflect(Fields& f) override;

protected:
    Shape BuildWorldShape() const override;
    Vector3 Dimensions() const override { return size; }
};

}  // namespace engine
