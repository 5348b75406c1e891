// The easing curves of tweens: how far along the change a tween is at each fraction of its time.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InCirc, OutCirc, OutBack };

// Eased progress of t in [0, 1]; 0 at t = 0 and exactly 1 at t = 1 (out back overshoots between).
float Evaluate(Ease ease, float t);

}  // namespace engine
