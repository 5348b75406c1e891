// SDL event translation.
#include "platform/desktop/DesktopInput.h"

#include <SDL.h>

#include <cmath>

#include "platform/desktop/ControllerHaptics.h"
#include "platform/desktop/PointerMapping.h"

namespace platform {

namespace {

// Turns SDL events into state that is sampled once per frame. Handle records keys, stick, pointer
// position and one-shot requests as events arrive, and queues pointer presses and releases through
// Change. Frame then combines that state: it picks keys or stick as the direction, takes at most
// one queued pointer change and lets the joystick step decide the pointer that is reported. Events
// should be handled before Frame is called, or their effect shows a frame later. TakeRequests
// drains the one-shot requests separately. KeyOf gives -1 for a scancode without an engine key, so
// callers must test it before indexing.
int KeyOf(SDL_Scancode s) {
    using engine::Key;
    switch (s) {
        case SDL_SCANCODE_W:
            return static_cast<int>(Key::W);
        case SDL_SCANCODE_A:
            return static_cast<int>(Key::A);
        case SDL_SCANCODE_S:
            return static_cast<int>(Key::S);
        case SDL_SCANCODE_D:
            return static_cast<int>(Key::D);
        case SDL_SCANCODE_UP:
            return static_cast<int>(Key::Up);
        case SDL_SCANCODE_DOWN:
            return static_cast<int>(Key::Down);
        case SDL_SCANCODE_LEFT:
            return static_cast<int>(Key::Left);
        case SDL_SCANCODE_RIGHT:
            return static_cast<int>(Key::Right);
        case SDL_SCANCODE_ESCAPE:
            return static_cast<int>(Key::Escape);
        case SDL_SCANCODE_SPACE:
            return static_cast<int>(Key::Space);
        case SDL_SCANCODE_F1:
            return static_cast<int>(Key::F1);
        case SDL_SCANCODE_F11:
            return static_cast<int>(Key::F11);
        default:
            return -1;
    }
}

// A stick past a small dead zone, scaled so the edge of the dead zone is zero.
float StickAxis(Sint16 raw) {
    // Sint16 reaches -32768, so a full negative push comes out very slightly beyond -1.
    float v = static_cast<float>(raw) / 32767.0f;
    const float dead = 0.2f;
    if (std::fabs(v) < dead) return 0;
    // Subtracting the dead zone with the sign of v avoids a jump at its edge: 0.6 gives (0.6 -
    // 0.2) / 0.8 = 0.5, -0.6 gives -0.5, and full deflection still gives 1.
    return (v - std::copysign(dead, v)) / (1 - dead);
}

}  // namespace

void DesktopInput::Handle(const SDL_Event& e, int ww, int wh, int dw, int dh) {
    switch (e.type) {
        case SDL_QUIT:
            requests_.quit = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            int k = KeyOf(e.key.keysym.scancode);
            if (k >= 0 && !(down && keyboardCaptured_)) pointer_.ChangeKey(static_cast<size_t>(k), down);
            if (down && !e.key.repeat) {
                // Every press toggles: two in one frame leave things as they were.
                if (e.key.keysym.scancode == SDL_SCANCODE_F11) requests_.toggleFullscreen ^= true;
                if (e.key.keysym.scancode == SDL_SCANCODE_F1) requests_.toggleInspector ^= true;
                if (e.key.keysym.scancode == SDL_SCANCODE_F12) requests_.screenshot = true;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN && captured_) break;
            pointer_.Change(e.type == SDL_MOUSEBUTTONDOWN,
                            PointerMapping::FromWindow(static_cast<float>(e.button.x),
                                                       static_cast<float>(e.button.y), ww, wh, dw, dh));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer_.Move(PointerMapping::FromWindow(static_cast<float>(e.motion.x),
                                                     static_cast<float>(e.motion.y), ww, wh, dw, dh));
            break;
        case SDL_FINGERDOWN:
            if (touchFinger_ < 0 && !captured_) {
                touchFinger_ = static_cast<long long>(e.tfinger.fingerId);
                pointer_.Change(true, PointerMapping::FromTouch(e.tfinger.x, e.tfinger.y, dw, dh));
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e.tfinger.fingerId) == touchFinger_)
                pointer_.Move(PointerMapping::FromTouch(e.tfinger.x, e.tfinger.y, dw, dh));
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(e.tfinger.fingerId) == touchFinger_) {
                touchFinger_ = -1;
                pointer_.Change(false, PointerMapping::FromTouch(e.tfinger.x, e.tfinger.y, dw, dh));
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (haptics_) haptics_->OnControllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (haptics_) haptics_->OnControllerRemoved(e.cdevice.which);
            stick_ = {0, 0};
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Stick y grows downwards; the runtime's y grows up.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = StickAxis(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -StickAxis(e.caxis.value);
            break;
        case SDL_WINDOWEVENT: {
            using E = AppLifecycle::Event;
            auto notify = [&](E ev) {
                for (const auto& n : lifecycle_.On(ev)) requests_.lifecycle.push_back(n);
            };
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    notify(E::FocusGained);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    notify(E::FocusLost);
                    // Keys released while away never arrive; do not leave the bee running.
                    pointer_.ReleaseKeys();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    notify(E::Minimised);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    notify(E::Restored);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

void DesktopInput::SetCovered(bool covered) {
    if (covered == lifecycle_.covered()) return;
    using E = AppLifecycle::Event;
    for (const auto& n : lifecycle_.On(covered ? E::Covered : E::Uncovered)) requests_.lifecycle.push_back(n);
}

engine::InputFrame DesktopInput::Frame(int dw, int dh) { return pointer_.Frame(stick_, dw, dh); }

DesktopInput::Requests DesktopInput::TakeRequests() {
    Requests r = std::move(requests_);
    // Moving copies the plain flags without clearing them, so this reset is what makes each
    // request one-shot.
    requests_ = {};
    return r;
}

}  // namespace platform
