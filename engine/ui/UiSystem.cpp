// Pointer routing and the draw order of canvases.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"

namespace engine {

namespace {

// Sibling indices from the scene root down to the object: hierarchy order compares these.
std::vector<int> HierarchyPath(const GameObject& go) {
    std::vector<int> path;
    for (const Transform* t = &go.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    // Comparing root-first paths gives depth-first order: {0, 2} sorts before {0, 2, 1}, which
    // sorts before {0, 3}.
    std::reverse(path.begin(), path.end());
    return path;
}

void Visit(const UiNode& node, const std::function<void(const UiNode&)>& visit) {
    visit(node);
    for (Transform& child : node.object->transform().children()) {
        GameObject& go = child.gameObject();
        // Checking the object's own flag is enough, because the walk never enters an inactive
        // parent. The starting object is not checked here; Canvases filters it.
        if (!go.activeSelf() || go.destroying()) continue;
        Visit(UiNode{&go, UiLayout::Child(node.layout, go)}, visit);
    }
}

bool IsRootCanvasObject(const GameObject& go) {
    const Canvas* c = go.GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

// The nearest button at or above an object, up to its canvas's object.
Button* NearestButton(GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent()) {
        // The button's state is not considered, so a disabled button still shadows one above it.
        if (Button* b = t->gameObject().GetComponent<Button>()) return b;
        if (IsRootCanvasObject(t->gameObject())) break;
    }
    return nullptr;
}

bool CatchesPointer(const GameObject& go) {
    for (auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        // A button catches the pointer even without a graphic, or when its graphic has
        // raycastTarget off.
        if (dynamic_cast<const Button*>(c.get())) return true;
    }
    return false;
}

}  // namespace

void UiSystem::Register(Canvas& canvas) {
    for (auto& r : canvases_)
        if (r.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    // Also drops entries whose canvas is already gone.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<std::pair<std::vector<int>, Canvas*>> found;
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->enabled() || c->gameObject().destroying() || !c->gameObject().activeInHierarchy())
            continue;
        // A nested canvas is reached by its root's traversal; listing it too would visit its
        // objects twice.
        if (!c->isRootCanvas()) continue;
        found.emplace_back(HierarchyPath(c->gameObject()), c);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder)
            return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    out.reserve(found.size());
    for (auto& [path, c] : found) out.push_back(c);
    return out;
}

void UiSystem::Traverse(const Canvas& canvas, const std::function<void(const UiNode&)>& visit) const {
    Visit(UiNode{&canvas.gameObject(), UiLayout::OfCanvas(canvas)}, visit);
}

GameObject* UiSystem::HitTest(Vector2 p) const {
    std::vector<Canvas*> canvases = Canvases();
    // Canvases come in draw order, so the reverse starts with the topmost, and the first canvas
    // with a hit ends the search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        if (!canvas->isOverlay()) continue;  // world-space canvases only display
        GameObject* top = nullptr;           // the last one visited is drawn on top
        Traverse(*canvas, [&](const UiNode& n) {
            if (!n.layout.ContainsScreenPoint(p) || !CatchesPointer(*n.object)) return;
            Button* b = NearestButton(*n.object);
            // A button that is not interactable lets the pointer through: its objects are skipped
            // and an earlier hit beneath them stays in top.
            if (b && !b->IsInteractable()) return;
            top = n.object;
        });
        if (top) return top;
    }
    return nullptr;
}

void UiSystem::RoutePointer(const InputState& input) {
    if (input.down) {
        GameObject* hit = HitTest(input.position);
        pressed_ = hit;
        overUi_ = hit != nullptr;
        pressedButton_ = hit ? NearestButton(*hit) : nullptr;
        if (!hit) return;
        // Pointer-down goes to the nearest object with handlers, all of its handlers.
        for (Transform* t = &hit->transform(); t; t = t->parent()) {
            std::vector<Ref<Component>> handlers;
            for (auto& c : t->gameObject().components())
                if (c->isActiveAndEnabled() && dynamic_cast<IPointerDownHandler*>(c.get()))
                    handlers.emplace_back(c.get());
            if (handlers.empty()) {
                if (IsRootCanvasObject(t->gameObject())) break;
                continue;
            }
            for (Ref<Component>& h : handlers)
                if (Component* c = h.get()) dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown();
            break;
        }
    } else if (input.up) {
        Button* b = pressedButton_.get();
        pressedButton_.reset();
        if (!b) return;
        GameObject* hit = HitTest(input.position);
        if (hit && NearestButton(*hit) == b) b->Click();
    } else if (!input.held) {
        overUi_ = false;
        pressed_.reset();
        pressedButton_.reset();
    }
}

}  // namespace engine
