// The easing formulas.
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

// Maps the fraction t of a tween's time to its progress with one closed formula per curve.
float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InCirc:
            // A t slightly above 1 would put a negative number under the root; fmax gives 0 there
            // instead of NaN.
            return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(std::fmax(0.0f, 1 - u * u));
        }
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            float u = t - 1;
            // At t = 0.5, u is -0.5 and the result about 1.088, past the end before it settles at
            // 1.
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

}  // namespace engine
