// A pressable widget: click listeners, an interactable state and a tint of its target graphic.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"

namespace engine {

class Button : public Component, public IPointerDownHandler {
public:
    bool interactable = true;
    // The graphic tinted by the state; when empty, the graphic on the button's own object.
    Ref<Graphic> targetGraphic;
    bool colorTint = true;
    Color normalColor{1, 1, 1, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Reflect(Fields& f) override;

    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // A press: runs the listeners in the order added, when the button is interactable,
    // enabled and active. Listeners added or removed meanwhile take effect on the next click.
    void Click();
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    Graphic* TargetGraphic() const;
    // Multiplier of the target graphic's colour for the current state.
    Color Tint() const { return colorTint ? (interactable ? normalColor : disabledColor) : Color{}; }

    // A press on a button stops there and does not reach handlers above it.
    void OnPointerDown() override {}

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
