// Rectangle of an interface widget: anchored position, size, anchors and pivot inside its parent.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// Layout rules: the anchors are fractions of the parent's rectangle; the element's size is the
// anchor box plus sizeDelta; its pivot sits at the anchor box's point at `pivot` plus
// anchoredPosition. The object's Transform adds its local position to the anchored position and
// scales and rotates the element about its pivot, so transform tweens move, punch and spin
// widgets. An object without a RectTransform counts as one that fills its parent (anchors 0..1,
// sizeDelta 0).
class RectTransform : public Component {
public:
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};

    void Reflect(Fields& f) override;

    // The rectangle in its own units, origin at the pivot (so x = -pivot.x * width).
    Rect rect() const;
    // The rectangle in screen pixels, origin bottom-left: the bounds of its corners, through
    // the parent chain up to its canvas. On a world-space canvas the corners are projected by
    // the main camera (an empty rectangle without one).
    Rect ScreenRect() const;
    // Corners bottom-left, top-left, top-right, bottom-right: world positions on a world-space
    // canvas, screen pixels (z = 0) on an overlay canvas.
    std::array<Vector3, 4> WorldCorners() const;
    // The pivot in screen pixels (projected by the main camera on a world-space canvas).
    Vector2 ScreenPosition() const;
    // Moves the element (through anchoredPosition) so its pivot lands on a screen point;
    // overlay canvases only, ignored on world-space ones.
    void SetScreenPosition(Vector2 screenPoint);
};

}  // namespace engine
