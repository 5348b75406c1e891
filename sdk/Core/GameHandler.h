// Runs the handlers the game hands to the SDK. The SDK never throws to the game, and one broken
// handler must not stop the SDK or the other handlers: what a handler throws is logged as an
// error naming the event, and the SDK goes on as if the handler had returned.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "sdk/shared/Event.h"

namespace sdk {

class GameHandler {
public:
    // Runs one handler of the named event (or the named callback), contained.
    static void Run(const char* eventName, const std::function<void()>& handler) {
        try {
            if (handler) handler();
        } catch (...) {
            Report(eventName, std::current_exception());
        }
    }
    // Raises a game event: every handler present now runs, each one contained.
    static void Raise(const Event<>& event, const char* eventName) {
        event.ForEach([eventName](const std::function<void()>& h) { Run(eventName, h); });
    }
    // Raises it once: the handlers present now run, contained, and are removed.
    static void RaiseOnceAndClear(Event<>& event, const char* eventName) {
        event.ForEachOnceAndClear([eventName](const std::function<void()>& h) { Run(eventName, h); });
    }

private:
    static void Report(const char* eventName, std::exception_ptr error);
};

}  // namespace sdk
