// The primary pointer and the direction keys of one front end, made into the runtime's frames:
// presses and releases are kept in the order they arrive and reported one per frame (a click
// shorter than a frame reaches the game as a press in one frame and a release in the next, each
// where it happened), and the keys or a stick drive the virtual joystick (VirtualJoystick) when
// no real press is held. Free of any window system: the desktop and the browser feed it.
#pragma once

#include <array>
#include <deque>

#include "engine/Input.h"
#include "platform/desktop/VirtualJoystick.h"

namespace platform {

class PointerQueue {
public:
    using Keys = std::array<bool, static_cast<size_t>(engine::Key::Count)>;

    // A press (held) or release of the primary pointer at a position in pixels (origin bottom-left).
    void Change(bool held, engine::Vector2 at);
    // The pointer moved (pixels, origin bottom-left).
    void Move(engine::Vector2 at) { latest_ = at; }
    // The frame for the runtime, once per frame after the events: the keys held, a stick's
    // direction (zero when none), the drawable size in pixels.
    engine::InputFrame Frame(const Keys& keys, engine::Vector2 stick, int drawableWidth, int drawableHeight);

    VirtualJoystick& joystick() { return joystick_; }

private:
    struct PointerChange {
        bool held;
        engine::Vector2 at;
    };
    VirtualJoystick joystick_;
    std::deque<PointerChange> changes_;  // not yet reported, oldest first
    bool held_ = false;                  // as last reported
    engine::Vector2 latest_{0, 0};       // the latest position
};

}  // namespace platform
