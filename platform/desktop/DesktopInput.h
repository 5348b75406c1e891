// Reads SDL events into the runtime's input frame: the mouse or the first touch as the primary
// pointer and the keys the runtime knows (the pointer's and each key's presses and releases are
// kept in order and reported one per frame, so a click or a tap of a key shorter than a frame
// still arrives as a press and then a release; the pointer in pixels, origin bottom-left), direction
// keys and a controller's left stick as the virtual joystick (see VirtualJoystick), and window focus
// and minimise as application lifecycle notices. Front-end keys (F1, F11, F12, quit) are reported as
// one-shot requests.
#pragma once

#include <vector>

#include "engine/Input.h"
#include "platform/desktop/AppLifecycle.h"
#include "platform/desktop/PointerQueue.h"
#include "platform/desktop/VirtualJoystick.h"

union SDL_Event;

namespace platform {

class ControllerHaptics;

class DesktopInput {
public:
    struct Requests {
        bool quit = false;
        bool toggleFullscreen = false;  // F11
        bool toggleInspector = false;   // F1
        bool screenshot = false;        // F12: save the frame as a PNG
        std::vector<AppLifecycle::Notice> lifecycle;
    };

    // Feeds one SDL event; window and drawable sizes convert the pointer to pixels.
    void Handle(const SDL_Event& event, int windowWidth, int windowHeight, int drawableWidth,
                int drawableHeight);
    // Ignore the mouse while the inspector has it (so clicks on its panels do not steer).
    void SetPointerCaptured(bool captured) { captured_ = captured; }
    // Ignore the game's keys while the inspector has the keyboard (typing in a field).
    void SetKeyboardCaptured(bool captured) { keyboardCaptured_ = captured; }
    // Whether a full-screen ad covers the window now; a change owes lifecycle notices, as
    // losing and regaining focus do.
    void SetCovered(bool covered);
    const AppLifecycle& lifecycle() const { return lifecycle_; }
    // The frame for the runtime, once per frame after the events; clears the requests.
    engine::InputFrame Frame(int drawableWidth, int drawableHeight);
    Requests TakeRequests();
    const Requests& requests() const { return requests_; }

    void SetHaptics(ControllerHaptics* haptics) { haptics_ = haptics; }
    VirtualJoystick& joystick() { return pointer_.joystick(); }

private:
    PointerQueue pointer_;
    AppLifecycle lifecycle_;
    Requests requests_;
    ControllerHaptics* haptics_ = nullptr;
    long long touchFinger_ = -1;  // the finger that is the primary pointer, or -1
    engine::Vector2 stick_{0, 0};
    bool captured_ = false;
    bool keyboardCaptured_ = false;
};

}  // namespace platform
