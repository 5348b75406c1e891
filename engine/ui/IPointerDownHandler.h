// Interface of components that want to know when a press lands on their rectangle.
#pragma once

namespace engine {

// Pointer routing calls OnPointerDown on the components of the topmost rectangle under a
// press, or of its nearest ancestor that has such components.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown() = 0;
};

}  // namespace engine
