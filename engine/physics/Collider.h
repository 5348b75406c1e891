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
    // Read here and written through the setters (or reflection), so that physics re-pairs only
    // colliders that changed; a setter given the bits already held changes nothing.
    // Triggers report enter, stay and exit; a pair of solid colliders reports nothing.
    const bool& isTrigger = isTrigger_;
    // Offset of the shape in the object's local space.
    const Vector3& center = center_;
    void SetIsTrigger(bool trigger);
    void SetCenter(Vector3 c);

    // Subclasses reflect their dimensions through ReflectDimensions.
    void Reflect(Fields& f) final;
    // Only an enabled collider on an active object takes part; subclasses that override these
    // must call them.
    void OnEnable() override;
    void OnDisable() override;

    // The shape in world space as the transform stands now; kept while the transform chain,
    // `center` and the shape's own dimensions stay as they were.
    Shape WorldShape() const;
    bool registered() const { return serial_ != 0; }
    // Changes whenever `isTrigger`, `center` or the shape's dimensions do.
    uint64_t fieldStamp() const { return fieldStamp_; }

protected:
    // World position of `center`, the object's world axes (unit) and its absolute world scale.
    struct Placement {
        Vector3 center;
        Vector3 axes[3];
        Vector3 scale;
    };
    Placement WorldPlacement() const;
    virtual Shape BuildWorldShape() const = 0;
    // The subclass's own dimensions, compared bit for bit to tell whether reflection changed them.
    virtual Vector3 Dimensions() const = 0;
    virtual void ReflectDimensions(Fields& f) = 0;
    // Stores value into field unless it holds the same bits already; true when it changed.
    template <class T>
    bool Assign(T& field, const T& value) {
        if (!AssignBits(field, value)) return false;
        FieldsChanged();
        return true;
    }

private:
    friend class Physics;
    friend class Transform;
    // The kept world shape, rebuilt first if it is out of date.
    const Shape& KeptWorldShape() const;
    void FieldsChanged();
    // Tells physics that the shape may have changed (its transform's placement did).
    void PlacementChanged();

    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};
    uint64_t fieldStamp_ = 0;
    Physics* physics_ = nullptr;
    uint32_t serial_ = 0;                  // registration number, new each time it joins; 0 while out
    uint32_t slot_ = 0;                    // index in the physics' collider list
    Collider* nextOnTransform_ = nullptr;  // while registered: the next on the same transform
    struct ShapeCache {
        uint64_t worldStamp = 0;  // the transform's, 0 before the first build
        uint64_t fieldStamp = 0;
        Shape shape;
    };
    mutable ShapeCache shapeCache_;
};

}  // namespace engine
