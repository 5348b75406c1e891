// A flower patch as the director makes it on each child of the patch group.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class IFlowerPatch {
public:
    // Puts a flower-patch component on an object; the patch's own code sets it at program start.
    static inline IFlowerPatch& (*addTo)(engine::GameObject& patch) = nullptr;

    virtual ~IFlowerPatch() = default;
    virtual void Initialize() = 0;
    virtual void SetLotuses() = 0;
};

}  // namespace game
