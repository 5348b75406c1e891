// A copyable handle to one running tween: its world, and its slot in that world's tweens. It reads
// as inactive once the tween is over, its world is destroyed, or from any other world.
#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

class Tween {
public:
    Tween() = default;

    // True from creation until the tween completes or is killed, also while delayed or paused.
    bool IsActive() const;
    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; the start value is read when it does. Ignored once started.
    Tween& SetDelay(float seconds);
    // A real-time tween advances by unscaled time and runs while the time scale is 0.
    Tween& SetRealTime(bool realTime = true);
    // Runs once, after the final value is set; replaces an earlier completion.
    Tween& OnComplete(std::function<void()> completion);
    // Without complete the value stays where it is; with it the value jumps to the end and the
    // completion runs.
    void Kill(bool complete = false);
    void Pause();
    void Play();

private:
    friend class TweenManager;
    explicit Tween(Handle handle) : handle_(handle) {}
    TweenManager* Manager() const;

    Handle handle_;
};

}  // namespace engine
