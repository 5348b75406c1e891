// Rectangle queries of a widget in screen and world space.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Answers where a widget lies by rebuilding its UiLayout through the parent chain on each call, so
// results follow changes to any ancestor without a cache to refresh. SetScreenPosition runs the
// other way, turning a pixel offset into a change of anchoredPosition.
HIVE_COMPONENT(RectTransform)

void RectTransform::Reflect(Fields& f) {
    f("anchoredPosition", anchoredPosition_);
    f("sizeDelta", sizeDelta_);
    f("anchorMin", anchorMin_);
    f("anchorMax", anchorMax_);
    f("pivot", pivot_);
}

void RectTransform::Set(Vector2& field, Vector2 value) {
    if (AssignBits(field, value)) transform().MarkChanged();
}

Rect RectTransform::rect() const { return UiLayout::Of(gameObject()).rect; }

std::array<Vector3, 4> RectTransform::WorldCorners() const { return UiLayout::Of(gameObject()).Corners(); }

Rect RectTransform::ScreenRect() const {
    UiLayout l = UiLayout::Of(gameObject());
    auto corners = l.Corners();
    if (l.worldSpace) {
        Camera* cam = Camera::main();
        if (!cam) return {};
        for (Vector3& c : corners) c = cam->WorldToScreenPoint(c);
    }
    // Rotation or negative scale can put any corner at an extreme, so the bounds take in all four.
    Vector2 lo(corners[0]), hi(corners[0]);
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::ScreenPosition() const {
    UiLayout l = UiLayout::Of(gameObject());
    Vector3 p = l.Apply({0, 0});
    if (l.worldSpace) {
        Camera* cam = Camera::main();
        return cam ? Vector2(cam->WorldToScreenPoint(p)) : Vector2(0, 0);
    }
    return Vector2(p);
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
    // The element's layout is its parent's plus its own step, unless it is the root canvas.
    Transform* parent = transform().parent();
    UiLayout p = parent ? UiLayout::Of(parent->gameObject()) : UiLayout::OfScreen();
    if (!p.canvas && gameObject().GetComponent<Canvas>()) return;  // a root canvas stays put
    UiLayout l = UiLayout::Child(p, gameObject());
    if (l.worldSpace) return;
    // The pivot moves with anchoredPosition through the parent's matrix: solve for the offset
    // in the parent's units.
    Vector2 ax(p.matrix[0]), ay(p.matrix[1]);
    float det = ax.x * ay.y - ay.x * ax.y;
    if (std::abs(det) < 1e-12f) return;
    Vector2 d = screenPoint - Vector2(l.Apply({0, 0}));
    SetAnchoredPosition(anchoredPosition +
                        Vector2((d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det));
}

}  // namespace engine
