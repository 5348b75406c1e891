// The store-review prompt: requests a review flow, then launches it, waiting for each step on
// a worker thread that polls it every 200 ms while the frame loop goes on; logs a failed step's
// error code by name and refuses a request while one is in progress.
#pragma once

namespace sdk {

class Review {
public:
    static constexpr int kPollMilliseconds = 200;

    // Starts one review attempt, or warns when one is running (main thread).
    static void RequestReview();
    static bool isWorking();
};

}  // namespace sdk
