// Colliders, trigger reports at a fixed step of scaled time, and ray casts.
#pragma once

namespace engine {

class Physics {
public:
    // Runs as many fixed steps as the scaled time owes (none while the time scale is 0).
    void Step(float scaledDt);
};

}  // namespace engine
