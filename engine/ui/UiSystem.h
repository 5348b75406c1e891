// Pointer routing to interface widgets: pointer-down and click go to the topmost interactable
// rectangle under the pointer.
#pragma once

#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// One active object of a canvas tree with its placement, as visited in draw order.
struct UiNode {
    GameObject* object = nullptr;
    UiLayout layout;
};

class UiSystem {
public:
    // Runs after input is read, before physics, with the world's input. On a press: finds the
    // topmost interactable rectangle of the overlay canvases, calls OnPointerDown on it (or its
    // nearest ancestor with handlers) and remembers it; on release over the same button, clicks
    // that button.
    void RoutePointer(const InputState& input);

    // The press of this frame (and, while the pointer is held or on the frame it is released,
    // the current press) landed on an interactable widget.
    bool IsPointerOverUi() const { return overUi_; }
    // The object the current press landed on; null when there is none.
    GameObject* pressed() const { return pressed_.get(); }

    // Enabled root canvases on active objects in draw order: sortingOrder ascending, ties in
    // hierarchy order.
    std::vector<Canvas*> Canvases() const;
    // Visits a root canvas's object and its active descendants depth first, parents before
    // children (draw order: later visits draw on top).
    void Traverse(const Canvas& canvas, const std::function<void(const UiNode&)>& visit) const;
    // The topmost interactable object under a screen point on the overlay canvases, or null.
    GameObject* HitTest(Vector2 screenPoint) const;

    // Canvases announce themselves when they wake and leave when destroyed.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    std::vector<Ref<Canvas>> canvases_;
    Ref<GameObject> pressed_;
    Ref<Button> pressedButton_;
    bool overUi_ = false;
};

}  // namespace engine
