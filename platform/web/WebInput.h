// The page's canvas as the runtime's screen and input, through Emscripten's HTML5 API: the mouse
// or the first finger is the primary pointer (pixels of the canvas, origin bottom-left), the
// direction keys drive the same virtual joystick as on the desktop (PointerQueue), the canvas is
// kept at its CSS size times the device pixel ratio (resize, orientation, zoom), and the page
// hidden and shown, or losing and gaining focus, become the app's pause and focus notices in the
// order a phone gives them (AppLifecycle); F11 takes the page to full screen and back. Touches and keys the
// game uses are kept from the page, so a drag neither scrolls nor zooms it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "platform/desktop/AppLifecycle.h"
#include "platform/desktop/PointerQueue.h"

namespace platform {

class WebInput {
public:
    // Listens on the canvas found by the CSS selector and on the window and document.
    explicit WebInput(std::string canvasSelector);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Sizes the canvas's drawing buffer to its CSS size times the device pixel ratio when either
    // changed; call before each frame.
    void UpdateSize();
    int width() const { return width_; }
    int height() const { return height_; }
    double pixelRatio() const { return pixelRatio_; }

    // The frame for the runtime, once per frame after the events.
    engine::InputFrame Frame();
    // Pause and focus notices owed since the last call, oldest first.
    std::vector<AppLifecycle::Notice> TakeLifecycle();
    bool paused() const { return lifecycle_.paused(); }

    // Called inside the first press, touch or key of the page (and each one after until it
    // returns true): where a browser lets sound start.
    std::function<bool()> onGesture;

    // The event handlers' entry points (Emscripten calls them with this object).
    void Press(bool held, double cssX, double cssY);
    void Move(double cssX, double cssY);
    void Touch(int kind, long identifier, double cssX, double cssY);
    bool Key(const char* code, bool down, bool repeat);
    void Lifecycle(AppLifecycle::Event event);
    void Gesture();

    enum TouchKind { kTouchStart, kTouchMove, kTouchEnd };

private:
    // Sets (on) or clears every browser event callback the input listens with.
    void Listen(bool on);
    engine::Vector2 ToPixels(double cssX, double cssY) const;

    std::string canvas_;
    PointerQueue pointer_;
    AppLifecycle lifecycle_;
    std::vector<AppLifecycle::Notice> notices_;
    long touchFinger_ = -1;  // the finger that is the primary pointer, or -1
    bool mouseHeld_ = false;
    bool gestureDone_ = false;
    int width_ = 1, height_ = 1;
    double cssWidth_ = 1, cssHeight_ = 1, pixelRatio_ = 1;
};

}  // namespace platform
