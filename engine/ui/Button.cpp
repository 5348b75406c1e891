// Button listeners and state.
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace engine {

// Keeps click listeners as pairs of id and function and, while the button is interactable, runs
// them on a click in the order they were added.
HIVE_COMPONENT(Button)

void Button::Reflect(Fields& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("colorTint", colorTint);
    f("normalColor", normalColor);
    f("disabledColor", disabledColor);
}

int Button::AddListener(std::function<void()> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    // Removing listeners does not lower nextId_, so an old id cannot remove a later listener.
    return nextId_++;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void Button::RemoveAllListeners() { listeners_.clear(); }

void Button::Click() {
    if (!IsInteractable()) return;
    // A listener removed during the click still runs from this copy; one added waits for the next
    // click.
    auto listeners = listeners_;  // a listener may change the list or destroy the button
    for (auto& [id, listener] : listeners)
        if (listener) listener();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

}  // namespace engine
