// Converts SDL window coordinates (top-left origin, window units) to the runtime's pointer
// coordinates (drawable pixels, origin bottom-left, y up).
#pragma once

#include "engine/Math.h"

namespace platform {

struct PointerMapping {
    // A mouse position in window units. The window may be smaller than its drawable on high-DPI
    // screens, so positions are scaled to drawable pixels; the top pixel row maps to
    // drawableHeight - 1 and the bottom row to 0.
    static engine::Vector2 FromWindow(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                                      int drawableHeight);
    // A touch position, normalised to [0, 1] across the window with y down.
    static engine::Vector2 FromTouch(float nx, float ny, int drawableWidth, int drawableHeight);
};

}  // namespace platform
