// Tween storage and stepping.
#include "engine/Tweens.h"

namespace engine {

void TweenManager::Step(float, float) {}

}  // namespace engine
