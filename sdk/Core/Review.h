// The store-review prompt: requests a review flow, then launches it, polling each step every
// 200 ms while the frame loop goes on (on the run's clock: in step with its frames, or on a worker
// thread that sleeps on the wall clock); logs a failed step's error code by name and refuses a
// request while one is in progress.
#pragma once

namespace sdk {

class Review {
public:
    static constexpr int kPollMilliseconds = 200;

    // Starts one review attempt, or warns when one is running (main thread).
    static void RequestReview();
    static bool isWorking();
    // Polling worker threads alive in the process (a test aid).
    static int workers();
    // Ends the step being waited for, joining its worker (the SDK's runtime, as it ends).
    static void StopWorker();
};

}  // namespace sdk
