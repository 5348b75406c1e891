// Keys and sticks as a virtual held pointer; see the header for the mapping.
#include "platform/desktop/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

namespace platform {

using engine::Key;

// Reduces two input sources to one held-or-released pointer per frame. KeyDirection turns the keys
// into a vector, and Step picks a source, with a real press ranked above the direction. Step
// remembers in source_ what it reported last, so a skipped or doubled call in a frame would shift
// the press and release edges.
engine::Vector2 VirtualJoystick::KeyDirection(const engine::InputFrame& f) {
    auto held = [&](Key k) { return f.keys[static_cast<size_t>(k)]; };
    engine::Vector2 d{0, 0};
    if (held(Key::W) || held(Key::Up)) d.y += 1;
    if (held(Key::S) || held(Key::Down)) d.y -= 1;
    if (held(Key::D) || held(Key::Right)) d.x += 1;
    if (held(Key::A) || held(Key::Left)) d.x -= 1;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 0 ? d / len : d;
}

VirtualJoystick::Pointer VirtualJoystick::Step(const Pointer& real, engine::Vector2 direction,
                                               bool directionHeld, int screenWidth, int screenHeight) {
    Source wanted = real.held ? Source::Real : directionHeld ? Source::Virtual : Source::None;
    if (wanted != source_) {
        // Leaving a held source for another held one: report one released frame first.
        if (source_ != Source::None && wanted != Source::None && !needRelease_) {
            // With source_ set to None, the next call fails this test and adopts the wanted
            // source. Real to Virtual thus gives released, then a press at the anchor, then the
            // offset.
            needRelease_ = true;
            source_ = Source::None;
            virtualPressed_ = false;
            return {false, real.position};
        }
        source_ = wanted;
        virtualPressed_ = false;
    }
    needRelease_ = false;
    switch (source_) {
        case Source::None:
            return {false, real.position};
        case Source::Real:
            return real;
        case Source::Virtual: {
            float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
            engine::Vector2 origin{anchor.x * w, anchor.y * h};
            if (!virtualPressed_) {
                virtualPressed_ = true;
                return {true, origin};
            }
            float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
            // Only vectors longer than 1 are shortened, so a half-tilted stick keeps its 0.5: on a
            // 1000 x 600 screen with reach 0.2 it moves the pointer 60 pixels.
            engine::Vector2 unit = len > 1 ? direction / len : direction;
            return {true, origin + unit * (reach * std::min(w, h))};
        }
    }
    return {false, real.position};
}

}  // namespace platform
