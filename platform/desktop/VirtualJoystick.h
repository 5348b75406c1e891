// Turns direction keys (WASD, arrows) or a controller stick into the runtime's primary pointer,
// so they steer the game's floating joystick exactly as a held mouse drag does.
//
// The mapping: while any direction is held, a virtual pointer is pressed at the anchor point
// (by default the horizontal centre, 30 % up from the bottom of the screen). On the frame of
// the press it sits on the anchor, so the joystick takes the anchor as its origin; from the next
// frame on it sits at anchor + direction * reach, where reach is a fraction of the smaller
// screen side (0.2 by default, more than any on-screen joystick's radius, so a key gives full
// speed). W/Up is +y (up the screen), S/Down -y, D/Right +x, A/Left -x; diagonals are
// normalised and opposite keys cancel (the pointer stays held at the anchor). Releasing every
// direction releases the pointer.
//
// A real mouse or touch press wins: while it is held the keys are ignored. Switching between the
// two sources always passes through one released frame, so the game sees a new press.
#pragma once

#include "engine/Input.h"
#include "engine/Math.h"

namespace platform {

class VirtualJoystick {
public:
    struct Pointer {
        bool held = false;
        engine::Vector2 position{0, 0};
    };

    engine::Vector2 anchor{0.5f, 0.3f};  // fraction of the screen, origin bottom-left
    float reach = 0.2f;                  // fraction of the smaller screen side

    // Direction of the held keys: unit length, or zero when none (or only opposites) are held.
    static engine::Vector2 KeyDirection(const engine::InputFrame& keys);

    // The pointer the runtime sees this frame, given the real pointer and a direction
    // (from keys or a stick; zero length means none held). Call once per frame.
    Pointer Step(const Pointer& real, engine::Vector2 direction, bool directionHeld, int screenWidth,
                 int screenHeight);

private:
    enum class Source { None, Real, Virtual };
    Source source_ = Source::None;
    bool virtualPressed_ = false;  // the virtual press frame has been reported
    bool needRelease_ = false;     // a source switch owes one released frame
};

}  // namespace platform
