// Rectangle of an interface widget: anchored position, size, anchors and pivot inside its parent.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Layout rules: the anchors are fractions of the parent's rectangle; the element's size is the
// anchor box plus sizeDelta; its pivot sits at the anchor box's point at `pivot` plus
// anchoredPosition. The object's Transform adds its local position to the anchored position and
// scales and rotates the element about its pivot, so transform tweens move, punch and spin
// widgets. An object without a RectTransform counts as one that fills its parent (anchors 0..1,
// sizeDelta 0).
class RectTransform : public Component {
public:
    // Read here and written through the setters, so that a layout is rebuilt only after a change
    // up its chain (a setter given the bits already held changes nothing).
    const Vector2& anchoredPosition = anchoredPosition_;
    const Vector2& sizeDelta = sizeDelta_;
    const Vector2& anchorMin = anchorMin_;
    const Vector2& anchorMax = anchorMax_;
    const Vector2& pivot = pivot_;
    void SetAnchoredPosition(Vector2 v) { Set(anchoredPosition_, v); }
    void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }
    void SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
    void SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
    void SetPivot(Vector2 v) { Set(pivot_, v); }

    RectTransform() = default;
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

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

private:
    friend struct UiLayout;
    void Set(Vector2& field, Vector2 value);

    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};

    // The object's layout as UiLayout::Of last built it, valid while the world stamp of the
    // object's transform (which a change of any rectangle or canvas up the chain renews) and the
    // screen size are the ones it was built with.
    struct KeptLayout {
        uint64_t stamp = 0;  // 0: nothing kept
        int screenWidth = 0, screenHeight = 0;
        UiLayout layout;
    };
    mutable KeptLayout kept_;
};

}  // namespace engine
