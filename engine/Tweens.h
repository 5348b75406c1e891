// Tweens: timed changes of one value of an object, with easing, delay and completion.
#pragma once

namespace engine {

class TweenManager {
public:
    // Advances scaled tweens by scaledDt and real-time tweens by realDt; runs completions.
    void Step(float scaledDt, float realDt);
};

}  // namespace engine
