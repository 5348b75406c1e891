// Turns window events (focus gained or lost, minimised, restored) into the runtime's
// application focus and pause notifications, in the order a phone delivers them: going away
// is focus lost, then pause; coming back is unpause, then focus. Repeated events are dropped.
#pragma once

#include <vector>

namespace platform {

class AppLifecycle {
public:
    enum class Event { FocusGained, FocusLost, Minimised, Restored };
    struct Notice {
        enum class Kind { Focus, Pause } kind;
        bool value;
        bool operator==(const Notice&) const = default;
    };

    // Notifications owed for one window event.
    std::vector<Notice> On(Event event);
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }

private:
    bool paused_ = false;
    bool focused_ = true;
};

}  // namespace platform
