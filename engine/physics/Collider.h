// Base of the sphere and box colliders: trigger flag, centre offset and registration with physics.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Shape.h"

namespace engine {

class Physics;

class Collider : public Component {
public:
    // Triggers report enter, stay and exit; a pair of solid colliders reports nothing.
    bool isTrigger = false;
    // Offset of the shape in the object's local space.
    Vector3 center{0, 0, 0};

    void Reflect(Fields& f) override;
    // Only an enabled collider on an active object takes part; subclasses that override these
    // must call them.
    void OnEnable() override;
    void OnDisable() override;

    // The shape in world space as the transform stands now; kept while the transform chain,
    // `center` and the shape's own dimensions stay as they were.
    Shape WorldShape() const;
    bool registered() const { return serial_ != 0; }

protected:
    // World position of `center`, the object's world axes (unit) and its absolute world scale.
    struct Placement {
        Vector3 center;
        Vector3 axes[3];
        Vector3 scale;
    };
    Placement WorldPlacement() const;
    virtual Shape BuildWorldShape() const = 0;
    // The subclass's own dimensions, compared bit for bit to tell a kept shape is still right.
    virtual Vector3 Dimensions() const = 0;

private:
    friend class Physics;
    // The kept world shape, rebuilt first if it is out of date; `shapeCache_.builds` tells a
    // caller whether it was rebuilt since the caller last looked.
    const Shape& KeptWorldShape() const;

    Physics* physics_ = nullptr;
    uint32_t serial_ = 0;  // registration number, new each time it joins; 0 while out
    uint32_t slot_ = 0;    // index in the physics' collider list
    struct ShapeCache {
        uint64_t stamp = 0;
        uint32_t builds = 0;
        Vector3 center{0}, dimensions{0};
        Shape shape;
    };
    mutable ShapeCache shapeCache_;
};

}  // namespace engine
