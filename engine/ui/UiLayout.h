// Placement of one interface rectangle: its own rectangle and the matrix into screen or world.
#pragma once

#include <array>

#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

struct UiLayout {
    Rect rect;               // in the element's own units, origin at its pivot
    glm::mat4 matrix{1.0f};  // own units to screen pixels (overlay) or to the world (world-space canvas)
    const Canvas* canvas =
        nullptr;  // the root canvas; null when there is none above (laid out on the screen)
    bool worldSpace = false;

    // The layout of a root canvas's own object.
    static UiLayout OfCanvas(const Canvas& canvas);
    // The layout of an object with no canvas above it: a child of the whole screen at scale 1.
    static UiLayout OfScreen();
    // The layout of a child object inside its parent's layout.
    static UiLayout Child(const UiLayout& parent, const GameObject& child);
    // The layout of any object, through its parent chain up to its root canvas. Kept on each
    // RectTransform of the chain until something the chain's layout reads changes.
    static UiLayout Of(const GameObject& object);
    // The same layout computed afresh from the canvas down, keeping nothing.
    static UiLayout Compute(const GameObject& object);

    // Corners bottom-left, top-left, top-right, bottom-right in the output space.
    std::array<Vector3, 4> Corners() const;
    // The output point of a point in the element's own units.
    Vector3 Apply(Vector2 local) const;
    // Whether a screen point falls inside the rectangle (overlay layouts only).
    bool ContainsScreenPoint(Vector2 p) const;
};

}  // namespace engine
