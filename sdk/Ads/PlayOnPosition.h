// Where the audio-ad logo is placed: screen anchor, offset and size, or linked to a rectangle.
#pragma once

#include <cstdint>

namespace sdk {

// The audio-ad SDK's screen positions.
enum class PlayOnLogoAnchor : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    CenterLeft = 3,
    Centered = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

struct PlayOnPosition {
    struct Offset {
        int32_t x = 0;
        int32_t y = 150;
    };
    bool useScreenPositioning = false;
    PlayOnLogoAnchor playOnLogoAnchor = PlayOnLogoAnchor::TopLeft;
    Offset playOnLogoOffset;
    int32_t playOnLogoSize = 64;
};

}  // namespace sdk
