// Durations as counts of fixed-length frames, bounded by what a 32-bit frame count holds.
#pragma once

#include <climits>
#include <cmath>
#include <optional>

namespace app {

// The frames of frameTime seconds that cover seconds (a hair under a whole frame rounds down);
// nothing when seconds is not finite, is negative or needs more frames than an int holds.
inline std::optional<int> FramesFor(double seconds, double frameTime) {
    if (!std::isfinite(seconds) || seconds < 0 || !(frameTime > 0)) return std::nullopt;
    double frames = std::ceil(seconds / frameTime - 1e-6);
    if (!(frames <= INT_MAX)) return std::nullopt;
    return frames < 0 ? 0 : static_cast<int>(frames);
}

}  // namespace app
