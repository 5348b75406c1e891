// The primary pointer and the keys of one front end, made into the runtime's frames: presses and
// releases are kept in the order they arrive and reported one per frame (a click or a key tap
// shorter than a frame reaches the game as a press in one frame and a release in the next, the
// pointer's each where it happened), and the direction keys or a stick drive the virtual joystick
// (VirtualJoystick) when no real press is held. Free of any window system: the desktop and the
// browser feed it.
#pragma once

#include <array>
#include <deque>

#include "engine/Input.h"
#include "platform/desktop/VirtualJoystick.h"

namespace platform {

class PointerQueue {
public:
    using Keys = std::array<bool, static_cast<size_t>(engine::Key::Count)>;

    static constexpr size_t kKeys = static_cast<size_t>(engine::Key::Count);

    // A press (held) or release of a key; a repeat or a release of a key not held changes nothing.
    void ChangeKey(size_t key, bool held);
    // Every key held or queued to be released.
    void ReleaseKeys() {
        for (size_t k = 0; k < kKeys; ++k) ChangeKey(k, false);
    }
    // A press (held) or release of the primary pointer at a position in pixels (origin bottom-left).
    void Change(bool held, engine::Vector2 at);
    // The pointer moved (pixels, origin bottom-left).
    void Move(engine::Vector2 at) { latest_ = at; }
    // The frame for the runtime, once per frame after the events: a stick's direction (zero when
    // none), the drawable size in pixels.
    engine::InputFrame Frame(engine::Vector2 stick, int drawableWidth, int drawableHeight);

    VirtualJoystick& joystick() { return joystick_; }

private:
    struct PointerChange {
        bool held;
        engine::Vector2 at;
    };
    // A key's last queued state, or the reported one when nothing is queued.
    bool LatestKey(size_t key) const {
        return keyChanges_[key].empty() ? keys_[key] : keyChanges_[key].back();
    }

    VirtualJoystick joystick_;
    Keys keys_{};                                       // as last reported
    std::array<std::deque<bool>, kKeys> keyChanges_{};  // not yet reported, oldest first
    std::deque<PointerChange> changes_;                 // not yet reported, oldest first
    bool held_ = false;                                 // as last reported
    engine::Vector2 latest_{0, 0};                      // the latest position
};

}  // namespace platform
