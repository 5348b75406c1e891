// Tweens: timed changes of one value of an object, with easing, delay and completion.
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Image;
class RectTransform;
class Transform;

// Facade over the tweens of the world the target belongs to. Transform tweens are targeted at
// the transform's game object; image and rectangle tweens at the component itself.
struct Tweens {
    static Tween Move(Transform& t, Vector3 to, float duration);
    static Tween LocalMove(Transform& t, Vector3 to, float duration);
    // Each Euler angle turns by its shortest way round.
    static Tween LocalRotate(Transform& t, Vector3 eulerTo, float duration);
    static Tween LocalScale(Transform& t, Vector3 to, float duration);
    // x and z move linearly; y takes the eased change plus `count` rises of `height` and back.
    static Tween Jump(Transform& t, Vector3 to, float height, int count, float duration);  // world position
    static Tween LocalJump(Transform& t, Vector3 to, float height, int count, float duration);
    static Tween Fade(Image& image, float alpha, float duration);
    static Tween Fill(Image& image, float fill, float duration);
    static Tween Size(RectTransform& rect, Vector2 size, float duration);
    // from is fixed at creation; the tween ends when target is destroyed.
    static Tween Float(const Object& target, float from, float to, float duration,
                       std::function<void(float)> setter);

    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& t, bool complete = false);
    static void Pause(const Object& target);
    static void Play(const Object& target);
    static void Pause(const Transform& t);
    static void Play(const Transform& t);
};

}  // namespace engine
