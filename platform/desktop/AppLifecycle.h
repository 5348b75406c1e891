// Turns window events (focus gained or lost, minimised, restored) and a full-screen ad covering
// the window into the runtime's application focus and pause notifications, in the order a phone
// delivers them: going away is focus lost, then pause; coming back is unpause, then focus. The app
// is paused while minimised or covered, and has focus while the window has it and nothing covers
// it. Events that change neither send nothing.
#pragma once

#include <vector>

namespace platform {

class AppLifecycle {
public:
    enum class Event { FocusGained, FocusLost, Minimised, Restored, Covered, Uncovered };
    struct Notice {
        enum class Kind { Focus, Pause } kind;
        bool value;
        bool operator==(const Notice&) const = default;
    };

    // Notifications owed for one event.
    std::vector<Notice> On(Event event);
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }
    // No frames at all run while minimised; while covered the ad's own do.
    bool minimised() const { return minimised_; }
    bool covered() const { return covered_; }

private:
    // As last notified.
    bool paused_ = false;
    bool focused_ = true;
    // The window's and the ad's state.
    bool windowFocused_ = true;
    bool minimised_ = false;
    bool covered_ = false;
};

}  // namespace platform
