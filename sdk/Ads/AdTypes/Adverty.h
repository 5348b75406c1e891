// The in-game-ad wrapper: starts the in-game-ad SDK with the privacy state and a camera, and
// terminates it on disposal.
#pragma once

namespace engine {
class GameObject;
}

namespace sdk {

class Adverty {
public:
    explicit Adverty(engine::GameObject* mainCamera);
    void Dispose();
};

}  // namespace sdk
