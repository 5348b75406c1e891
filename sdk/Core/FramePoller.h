// Waiting for a review step without a thread (the browser build): the frame loop asks finished()
// every frame, and the step is looked at when the wait starts and then every period of the clock,
// each look that finds it pending logging the message, as the review prompt's worker thread does.
// So the lines and their order are the worker's, to the nearest frame.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "sdk/Core/TidewellLogger.h"

namespace sdk {

class FramePoller {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Looks at the step at once. The level is read by the caller, as the worker's is.
    FramePoller(std::function<bool()> done, std::string message, LogLevel level,
                std::chrono::milliseconds period, Clock clock = std::chrono::steady_clock::now)
        : done_(std::move(done)),
          message_(std::move(message)),
          level_(level),
          period_(period),
          clock_(std::move(clock)),
          next_(clock_()) {
        finished();
    }

    // True once a look has found the step done.
    bool finished() {
        while (!finished_ && clock_() >= next_) {
            if (done_()) {
                finished_ = true;
                break;
            }
            TidewellLogger::InfoAt(level_, message_);
            next_ += period_;
        }
        return finished_;
    }

private:
    std::function<bool()> done_;
    std::string message_;
    LogLevel level_;
    std::chrono::milliseconds period_;
    Clock clock_;
    std::chrono::steady_clock::time_point next_;
    bool finished_ = false;
};

}  // namespace sdk
