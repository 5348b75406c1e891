// A honey jar as the director makes it: stacked on a pile, or loose on the ground.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class IHoneyJar {
public:
    // Puts a honey-jar component on a jar object, loose or on a pile; the jar's own code sets it at
    // program start.
    static inline IHoneyJar& (*addTo)(engine::GameObject& jar, bool loose) = nullptr;

    virtual ~IHoneyJar() = default;
    // A pile jar's flight to the player, started by the cash-out.
    virtual void Jump() = 0;
};

}  // namespace game
