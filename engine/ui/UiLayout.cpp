// Layout of interface rectangles through the parent chain, from the canvas down.
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Computes where an interface rectangle lies by composing one matrix per object from the root
// canvas, or the bare screen, down to the object asked for. Of collects the parent chain, starts
// with OfCanvas or OfScreen, and applies Child once per level. Each rectangle is kept with its
// pivot at the origin, which is why scale and rotation in the matrix act about the pivot. Corners
// and ContainsScreenPoint then use that matrix forwards and backwards.
Rect AroundPivot(Vector2 size, Vector2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

UiLayout UiLayout::OfCanvas(const Canvas& canvas) {
    UiLayout l;
    l.canvas = &canvas;
    const RectTransform* rt = canvas.gameObject().GetComponent<RectTransform>();
    Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    if (canvas.isOverlay()) {
        float s = canvas.EffectiveScale();
        l.rect = AroundPivot(canvas.size(), pivot);
        // The pivot goes to the same fraction of the screen, so the canvas covers the screen
        // whatever its pivot. At scale 2 on a 1920 pixel wide screen with pivot 0.5, x runs from
        // -480 to 480 and maps to 0 to 1920.
        l.matrix = glm::translate(glm::mat4(1), Vector3(pivot.x * static_cast<float>(Screen::width),
                                                        pivot.y * static_cast<float>(Screen::height), 0)) *
                   glm::scale(glm::mat4(1), Vector3(s, s, 1));
    } else {
        l.worldSpace = true;
        l.rect = AroundPivot(rt ? rt->sizeDelta : Vector2(100, 100), pivot);
        // A world-space canvas is placed by its Transform alone; its anchors and anchoredPosition
        // play no part.
        l.matrix = canvas.transform().localToWorldMatrix();
    }
    return l;
}

UiLayout UiLayout::OfScreen() {
    UiLayout l;
    // Here the origin is the lower-left corner rather than a pivot, and the matrix stays identity,
    // so one unit is one pixel.
    l.rect = {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    return l;
}

UiLayout UiLayout::Child(const UiLayout& parent, const GameObject& child) {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, sizeDelta{0, 0}, pivot{0.5f, 0.5f}, anchored{0, 0};
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        sizeDelta = rt->sizeDelta;
        pivot = rt->pivot;
        anchored = rt->anchoredPosition;
    }
    const Rect& p = parent.rect;
    Vector2 boxMin = p.min() + p.size() * anchorMin;
    Vector2 boxMax = p.min() + p.size() * anchorMax;
    Vector2 box = boxMax - boxMin;
    const Transform& t = child.transform();
    Vector2 at = boxMin + box * pivot + anchored + Vector2(t.localPosition);

    UiLayout l;
    l.canvas = parent.canvas;
    l.worldSpace = parent.worldSpace;
    // With anchors 0 to 1 in a parent 200 wide, a sizeDelta of -20 gives a width of 180, a margin
    // of 10 on each side at pivot 0.5.
    l.rect = AroundPivot(box + sizeDelta, pivot);
    // Applied right to left: scale, rotation, then the move into the parent's units. The parent's
    // scale reaches the child only through its matrix, never through its rectangle.
    l.matrix = parent.matrix * glm::translate(glm::mat4(1), Vector3(at, t.localPosition.z)) *
               glm::mat4_cast(t.localRotation) * glm::scale(glm::mat4(1), t.localScale);
    return l;
}

UiLayout UiLayout::Of(const GameObject& object) {
    // The object's own step inside its parent's layout, or its canvas's layout when it is the
    // outermost canvas: the chain from the root down, as Compute lays it out, one step a call.
    RectTransform* rt = object.GetComponent<RectTransform>();
    uint64_t stamp = 0;
    if (rt) {
        stamp = object.transform().worldStamp();
        const RectTransform::KeptLayout& k = rt->kept_;
        if (k.stamp == stamp && k.screenWidth == Screen::width && k.screenHeight == Screen::height)
            return k.layout;
    }
    const Transform* parent = object.transform().parent();
    UiLayout parentLayout = parent ? Of(parent->gameObject()) : OfScreen();
    const Canvas* canvas = parentLayout.canvas ? nullptr : object.GetComponent<Canvas>();
    UiLayout l = canvas ? OfCanvas(*canvas) : Child(parentLayout, object);
    if (rt) rt->kept_ = {stamp, Screen::width, Screen::height, l};
    return l;
}

UiLayout UiLayout::Compute(const GameObject& object) {
    // The chain from the object up to (and including) its outermost canvas, or to its root.
    std::vector<const GameObject*> chain;
    size_t rootCanvasAt = SIZE_MAX;
    const Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            root = c;
            rootCanvasAt = chain.size() - 1;
        }
    }
    UiLayout l;
    size_t start;
    if (root) {
        l = OfCanvas(*root);
        start = rootCanvasAt;  // the canvas object itself is laid out by OfCanvas
    } else {
        l = OfScreen();
        start = chain.size();
    }
    for (size_t i = start; i-- > 0;) l = Child(l, *chain[i]);
    return l;
}

Vector3 UiLayout::Apply(Vector2 local) const { return Vector3(matrix * glm::vec4(local, 0, 1)); }

std::array<Vector3, 4> UiLayout::Corners() const {
    return {Apply({rect.xMin(), rect.yMin()}), Apply({rect.xMin(), rect.yMax()}),
            Apply({rect.xMax(), rect.yMax()}), Apply({rect.xMax(), rect.yMin()})};
}

bool UiLayout::ContainsScreenPoint(Vector2 p) const {
    // A world-space matrix yields world units, which cannot be compared with pixels.
    if (worldSpace) return false;
    // Invert the plane part of the matrix: p = t + u * ax + v * ay.
    Vector2 ax(matrix[0]), ay(matrix[1]), t(matrix[3]);
    float det = ax.x * ay.y - ay.x * ax.y;
    if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
    Vector2 d = p - t;
    float u = (d.x * ay.y - ay.x * d.y) / det;
    float v = (ax.x * d.y - d.x * ax.y) / det;
    // A negative sizeDelta can make the width or height negative and swap the edges, so they are
    // sorted first.
    return u >= std::min(rect.xMin(), rect.xMax()) && u <= std::max(rect.xMin(), rect.xMax()) &&
           v >= std::min(rect.yMin(), rect.yMax()) && v <= std::max(rect.yMin(), rect.yMax());
}

}  // namespace engine
