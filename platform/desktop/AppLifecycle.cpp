// Window events and full-screen ads to pause and focus notifications.
#include "platform/desktop/AppLifecycle.h"

namespace platform {

std::vector<AppLifecycle::Notice> AppLifecycle::On(Event e) {
    switch (e) {
        case Event::FocusLost:
            windowFocused_ = false;
            break;
        case Event::FocusGained:
            windowFocused_ = true;
            minimised_ = false;  // a window manager may skip "restored" and just give focus back
            break;
        case Event::Minimised:
            windowFocused_ = false;
            minimised_ = true;
            break;
        case Event::Restored:
            minimised_ = false;
            break;
        case Event::Covered:
            covered_ = true;
            break;
        case Event::Uncovered:
            covered_ = false;
            break;
    }
    const bool paused = minimised_ || covered_;
    const bool focused = windowFocused_ && !paused;
    using K = Notice::Kind;
    std::vector<Notice> out;
    if (focused_ && !focused) out.push_back({K::Focus, false});
    if (!paused_ && paused) out.push_back({K::Pause, true});
    if (paused_ && !paused) out.push_back({K::Pause, false});
    if (!focused_ && focused) out.push_back({K::Focus, true});
    paused_ = paused;
    focused_ = focused;
    return out;
}

}  // namespace platform
