// One pointer change and one change of each key a frame, and the joystick of the direction keys.
#include "platform/desktop/PointerQueue.h"

#include <optional>

namespace platform {

void PointerQueue::Change(bool held, engine::Vector2 at) {
    changes_.push_back({held, at});
    latest_ = at;
}

void PointerQueue::ChangeKey(size_t key, bool held) {
    if (LatestKey(key) != held) keyChanges_[key].push_back(held);
}

engine::InputFrame PointerQueue::Frame(engine::Vector2 stick, int dw, int dh) {
    // One change of each key a frame, as for the pointer below.
    for (size_t k = 0; k < kKeys; ++k) {
        if (keyChanges_[k].empty()) continue;
        keys_[k] = keyChanges_[k].front();
        keyChanges_[k].pop_front();
    }
    const Keys& keys = keys_;
    engine::InputFrame f;
    f.keys = keys;
    engine::Vector2 direction = VirtualJoystick::KeyDirection(f);
    bool directionHeld = direction.x != 0 || direction.y != 0;
    bool anyDirectionKey = false;
    for (engine::Key k : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D, engine::Key::Up,
                          engine::Key::Down, engine::Key::Left, engine::Key::Right})
        anyDirectionKey = anyDirectionKey || keys[static_cast<size_t>(k)];
    if (!anyDirectionKey && (stick.x != 0 || stick.y != 0)) {
        direction = stick;
        directionHeld = true;
    }
    // One change a frame: a press and a release that came in one frame are reported as a press
    // in this frame and a release in the next, as pointer routing needs to see a click. A frame
    // that reports a change shows the pointer where the change happened.
    bool wasHeld = held_;
    while (!changes_.empty() && changes_.front().held == held_) changes_.pop_front();
    std::optional<PointerChange> change;
    if (!changes_.empty()) {
        change = changes_.front();
        changes_.pop_front();
        held_ = change->held;
    }
    VirtualJoystick::Pointer real{held_, change ? change->at : latest_};
    VirtualJoystick::Pointer p = joystick_.Step(real, direction, directionHeld || anyDirectionKey, dw, dh);
    if (change && change->held && !p.held) {
        // The joystick owed a released frame on leaving the keys: the press comes next frame.
        changes_.push_front(*change);
        held_ = wasHeld;
    }
    f.pointerHeld = p.held;
    f.pointer = p.position;
    return f;
}

}  // namespace platform
