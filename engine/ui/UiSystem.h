// Pointer routing to interface widgets: pointer-down and click go to the topmost interactable
// rectangle under the pointer.
#pragma once

namespace engine {

class UiSystem {
public:
    // Runs after input is read, before physics.
    void RoutePointer();
};

}  // namespace engine
