// The two review steps, the polls that wait for them and the working flag.
#include "sdk/Core/Review.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Routine.h"
#include "engine/Time.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/SdkState.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/SdkRuntime.h"
#include "sdk/services/StoreReviewService.h"

namespace sdk {

namespace {

std::atomic<int> liveWorkers{0};

// Waits for one step: until the operation is done, log the message and sleep a poll interval.
// On the run's own clock the frames drive the polls, so a run logs the same lines however loaded
// the machine is; on the wall clock a worker thread polls while the frame loop goes on. The run
// it belongs to stops its worker when it ends, so a worker never outlives its world's SDK state.
class Poller {
public:
    template <class Operation>
    Poller(std::shared_ptr<Operation> op, std::string message, RunClock clock)
        : done_([op] { return op->IsDone(); }), message_(std::move(message)) {
        if (clock == RunClock::Frames) {
            Poll(engine::Time::realtimeSinceStartup, [this] { TidewellLogger::Info(message_); });
            return;
        }
        // Taken here: the run's log and level are world-local, which this thread must not touch.
        ++liveWorkers;
        thread_ = std::thread([this, sink = TidewellLogger::CurrentSink()] {
            std::unique_lock lock(mutex_);
            const auto start = std::chrono::steady_clock::now();
            auto now = [start] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            };
            // The line under the lock: a stopping run waits until it is written.
            while (!stop_ && !Poll(now(), [&] { TidewellLogger::Info(sink, message_); }))
                wake_.wait_for(lock, std::chrono::duration<double>(next_ - now()), [this] { return stop_; });
            finished_ = true;
            --liveWorkers;
        });
    }
    ~Poller() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // The step is over: the operation was found done at a poll.
    bool finished() {
        if (!thread_.joinable())
            return Poll(engine::Time::realtimeSinceStartup, [this] { TidewellLogger::Info(message_); });
        std::lock_guard lock(mutex_);
        return finished_;
    }

private:
    // A poll is due once an interval has passed since the last one (the first at once); it ends
    // the wait when the operation is done, and otherwise logs. True once done.
    template <class Log>
    bool Poll(double now, const Log& log) {
        // Absorbs float drift of summed frame times, as the simulations' clock does.
        constexpr double kEpsilon = 1e-6;
        if (finished_) return true;
        if (now + kEpsilon < next_) return false;
        if (done_()) return finished_ = true;
        log();
        next_ = now + Review::kPollMilliseconds / 1000.0;
        return false;
    }

    std::function<bool()> done_;
    const std::string message_;
    double next_ = -std::numeric_limits<double>::infinity();
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false, finished_ = false;
    std::thread thread_;
};

struct State {
    services::StoreReviewService* _reviewManager = nullptr;
    bool _isWorking = false;
    std::unique_ptr<Poller> poller;  // the step being waited for
};
SdkLocal<State> state;

services::StoreReviewService& Manager() {
    State& s = state.value();
    if (!s._reviewManager) s._reviewManager = &services::StoreReviewService::Get();
    return *s._reviewManager;
}

// Waits, without blocking the frame, for the polls of the operation.
template <class Operation>
engine::Until WaitFor(std::shared_ptr<Operation> op, const char* message) {
    state->poller = std::make_unique<Poller>(std::move(op), message, SdkRuntime::runClock());
    return engine::Until{[] { return !state->poller || state->poller->finished(); }};
}

engine::Routine ShowReview() {
    using services::ReviewErrorCode;
    state->_isWorking = true;
    auto request = Manager().RequestReviewFlow();
    co_await WaitFor(request, "Waiting for review flow operation to finish");
    if (request->Error() != ReviewErrorCode::NoError) {
        TidewellLogger::Error(services::ReviewErrorCodeName(request->Error()));
    } else {
        auto launch = Manager().LaunchReviewFlow(request->GetResult());
        co_await WaitFor(launch, "Waiting for launch flow operation to finish");
        if (launch->Error() != ReviewErrorCode::NoError)
            TidewellLogger::Error(services::ReviewErrorCodeName(launch->Error()));
    }
    state->poller.reset();
    state->_isWorking = false;
}

}  // namespace

void Review::RequestReview() {
    if (state->_isWorking) {
        TidewellLogger::Warn("Review is already working");
        return;
    }
    MainThreadDispatcher::Instance().StartRoutine(ShowReview());
}

bool Review::isWorking() { return state->_isWorking; }

int Review::workers() { return liveWorkers.load(); }

void Review::StopWorker() { state->poller.reset(); }

}  // namespace sdk
