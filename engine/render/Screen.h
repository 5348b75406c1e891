// Size of the screen (the window or the headless frame) in pixels, per world.
#pragma once

#include "engine/WorldLocal.h"

namespace engine {

// Front ends set these when the window opens or resizes.
struct Screen {
    static inline WorldLocal<int> width{1280}, height{720};
};

}  // namespace engine
