// HTML5 events into the runtime's pointer, keys and lifecycle.
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/desktop/PointerMapping.h"

namespace platform {

namespace {

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

WebInput& Of(void* data) { return *static_cast<WebInput*>(data); }

// The keys the runtime knows, by the DOM's physical key code.
int KeyOf(const char* code) {
    using engine::Key;
    static const std::pair<const char*, Key> keys[] = {
        {"KeyW", Key::W},         {"KeyA", Key::A},
        {"KeyS", Key::S},         {"KeyD", Key::D},
        {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down},
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
        {"Escape", Key::Escape},  {"Space", Key::Space},
        {"F1", Key::F1},          {"F11", Key::F11},
    };
    for (const auto& [name, key] : keys)
        if (std::strcmp(code, name) == 0) return static_cast<int>(key);
    return -1;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    WebInput& input = Of(data);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input.Move(e->clientX, e->clientY);
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) input.Gesture();
    input.Press(type == EMSCRIPTEN_EVENT_MOUSEDOWN, e->clientX, e->clientY);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    WebInput& input = Of(data);
    int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::kTouchStart
               : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::kTouchMove
                                                    : WebInput::kTouchEnd;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) input.Touch(kind, t.identifier, t.clientX, t.clientY);
    }
    // A browser lets sound start on the end of a touch, not its start.
    if (kind == WebInput::kTouchEnd) input.Gesture();
    return EM_TRUE;  // no scrolling, zooming or copied mouse events
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    WebInput& input = Of(data);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down) input.Gesture();
    return input.Key(e->code, down, e->repeat) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    Of(data).Lifecycle(type == EMSCRIPTEN_EVENT_FOCUS ? AppLifecycle::Event::FocusGained
                                                      : AppLifecycle::Event::FocusLost);
    return EM_FALSE;
}

// A page shown again is the app in front again: restored, then focused (a window focus event
// that follows changes nothing).
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    WebInput& input = Of(data);
    if (e->hidden) {
        input.Lifecycle(AppLifecycle::Event::Minimised);
    } else {
        input.Lifecycle(AppLifecycle::Event::Restored);
        input.Lifecycle(AppLifecycle::Event::FocusGained);
    }
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {
    Listen(true);
    UpdateSize();
}

WebInput::~WebInput() { Listen(false); }

void WebInput::Listen(bool on) {
    void* self = on ? this : nullptr;
    auto pick = [on](auto handler) { return on ? handler : nullptr; };
    const char* c = canvas_.c_str();
    emscripten_set_mousedown_callback(c, self, EM_TRUE, pick(OnMouse));
    // Released or moved anywhere: a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(kWindow, self, EM_TRUE, pick(OnMouse));
    emscripten_set_mousemove_callback(kWindow, self, EM_TRUE, pick(OnMouse));
    emscripten_set_touchstart_callback(c, self, EM_TRUE, pick(OnTouch));
    emscripten_set_touchmove_callback(c, self, EM_TRUE, pick(OnTouch));
    emscripten_set_touchend_callback(c, self, EM_TRUE, pick(OnTouch));
    emscripten_set_touchcancel_callback(c, self, EM_TRUE, pick(OnTouch));
    emscripten_set_keydown_callback(kWindow, self, EM_TRUE, pick(OnKey));
    emscripten_set_keyup_callback(kWindow, self, EM_TRUE, pick(OnKey));
    emscripten_set_focus_callback(kWindow, self, EM_TRUE, pick(OnFocus));
    emscripten_set_blur_callback(kWindow, self, EM_TRUE, pick(OnFocus));
    emscripten_set_visibilitychange_callback(self, EM_TRUE, pick(OnVisibility));
}

void WebInput::UpdateSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    cssWidth_ = std::max(cssW, 1.0);
    cssHeight_ = std::max(cssH, 1.0);
    pixelRatio_ = ratio > 0 ? ratio : 1;
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * pixelRatio_)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * pixelRatio_)));
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
        width_ = w;
        height_ = h;
    }
}

engine::Vector2 WebInput::ToPixels(double cssX, double cssY) const {
    // The canvas fills the page from its top-left corner, so page coordinates are the canvas's.
    return PointerMapping::FromWindow(static_cast<float>(cssX), static_cast<float>(cssY),
                                      static_cast<int>(std::lround(cssWidth_)),
                                      static_cast<int>(std::lround(cssHeight_)), width_, height_);
}

void WebInput::Press(bool held, double cssX, double cssY) {
    if (held == mouseHeld_ || touchFinger_ >= 0) return;
    mouseHeld_ = held;
    pointer_.Change(held, ToPixels(cssX, cssY));
}

void WebInput::Move(double cssX, double cssY) {
    if (touchFinger_ < 0) pointer_.Move(ToPixels(cssX, cssY));
}

void WebInput::Touch(int kind, long identifier, double cssX, double cssY) {
    switch (kind) {
        case kTouchStart:
            if (touchFinger_ < 0 && !mouseHeld_) {
                touchFinger_ = identifier;
                pointer_.Change(true, ToPixels(cssX, cssY));
            }
            break;
        case kTouchMove:
            if (identifier == touchFinger_) pointer_.Move(ToPixels(cssX, cssY));
            break;
        default:
            if (identifier == touchFinger_) {
                touchFinger_ = -1;
                pointer_.Change(false, ToPixels(cssX, cssY));
            }
            break;
    }
}

bool WebInput::Key(const char* code, bool down, bool repeat) {
    if (down && !repeat && std::strcmp(code, "F11") == 0) {
        // Inside the key's handler, where a page may take the whole screen.
        EmscriptenFullscreenChangeEvent status;
        if (emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen)
            emscripten_exit_fullscreen();
        else
            emscripten_request_fullscreen(canvas_.c_str(), EM_TRUE);
    }
    int k = KeyOf(code);
    if (k < 0) return false;
    pointer_.ChangeKey(static_cast<size_t>(k), down);
    return true;  // the page does not scroll on the arrows or the space bar
}

void WebInput::Lifecycle(AppLifecycle::Event event) {
    for (const auto& n : lifecycle_.On(event)) notices_.push_back(n);
    // Keys released while away never arrive; do not leave the bee running.
    if (event == AppLifecycle::Event::FocusLost || event == AppLifecycle::Event::Minimised)
        pointer_.ReleaseKeys();
}

void WebInput::Gesture() {
    if (!gestureDone_ && onGesture) gestureDone_ = onGesture();
}

engine::InputFrame WebInput::Frame() { return pointer_.Frame({0, 0}, width_, height_); }

std::vector<AppLifecycle::Notice> WebInput::TakeLifecycle() {
    std::vector<AppLifecycle::Notice> out = std::move(notices_);
    notices_.clear();
    return out;
}

}  // namespace platform
