// Window events to pause and focus notifications.
#include "platform/desktop/AppLifecycle.h"

namespace platform {

std::vector<AppLifecycle::Notice> AppLifecycle::On(Event e) {
    using K = Notice::Kind;
    std::vector<Notice> out;
    auto focus = [&](bool v) {
        if (focused_ != v) focused_ = v, out.push_back({K::Focus, v});
    };
    auto pause = [&](bool v) {
        if (paused_ != v) paused_ = v, out.push_back({K::Pause, v});
    };
    switch (e) {
        case Event::FocusLost:
            focus(false);
            break;
        case Event::FocusGained:
            pause(false);  // a window manager may skip "restored" and just give focus back
            focus(true);
            break;
        case Event::Minimised:
            focus(false);
            pause(true);
            break;
        case Event::Restored:
            pause(false);
            break;
    }
    return out;
}

}  // namespace platform
