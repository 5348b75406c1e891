// Window-to-runtime pointer conversion.
#include "platform/desktop/PointerMapping.h"

#include <algorithm>

namespace platform {

// Scales a position to drawable pixels, clamps it inside the drawable, then flips y. With a
// 640x360 window and a 1280x720 drawable, (100, 0) becomes (200, 719). A window size of zero falls
// back to a scale of 1.
engine::Vector2 PointerMapping::FromWindow(float x, float y, int windowWidth, int windowHeight,
                                           int drawableWidth, int drawableHeight) {
    float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    float sy =
        windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    float px = std::clamp(x * sx, 0.0f, static_cast<float>(std::max(drawableWidth - 1, 0)));
    float py = std::clamp(y * sy, 0.0f, static_cast<float>(std::max(drawableHeight - 1, 0)));
    return {px, static_cast<float>(drawableHeight - 1) - py};
}

engine::Vector2 PointerMapping::FromTouch(float nx, float ny, int drawableWidth, int drawableHeight) {
    // Passing the drawable size as the window size makes the scale 1, leaving only clamp and flip.
    return FromWindow(nx * static_cast<float>(drawableWidth), ny * static_cast<float>(drawableHeight),
                      drawableWidth, drawableHeight, drawableWidth, drawableHeight);
}

}  // namespace platform
