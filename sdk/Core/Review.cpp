// The two review steps, their polling workers and the working flag.
#include "sdk/Core/Review.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Routine.h"
#include "engine/World.h"
#include "sdk/Core/FramePoller.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/SdkState.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/services/StoreReviewService.h"

namespace sdk {

namespace {

#ifdef __EMSCRIPTEN__
// No threads in the browser build: the frame loop polls the step (FramePoller).
class Poller : public FramePoller {
public:
    template <class Operation>
    Poller(std::shared_ptr<Operation> op, std::string message)
        : FramePoller([op] { return op->IsDone(); }, std::move(message), TidewellLogger::CurrentLevel(),
                      std::chrono::milliseconds(Review::kPollMilliseconds)) {}
};
#else
// A worker thread that logs its message and sleeps until the operation is done. The run it
// belongs to stops it when it ends, so a worker never outlives its world's SDK state.
class Poller {
public:
    template <class Operation>
    Poller(std::shared_ptr<Operation> op, std::string message) {
        engine::World* world = &engine::World::Current();
        // Read here: the run's settings are world-local values, which this thread must not touch
        // (the run may be tearing them down while it waits to be stopped).
        const LogLevel level = TidewellLogger::CurrentLevel();
        thread_ = std::thread([this, op, message, world, level] {
            engine::World::Scope scope(*world);  // for the log service the line goes to
            std::unique_lock lock(mutex_);
            while (!stop_ && !op->IsDone()) {
                TidewellLogger::InfoAt(level, message);  // under the lock: a stopping run waits for the line
                wake_.wait_for(lock, std::chrono::milliseconds(Review::kPollMilliseconds),
                               [this] { return stop_; });
            }
            finished_ = true;
        });
    }
    ~Poller() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool finished() {
        std::lock_guard lock(mutex_);
        return finished_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false, finished_ = false;
    std::thread thread_;
};
#endif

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

// Waits, without blocking the frame, for a worker that polls the operation.
template <class Operation>
engine::Until WaitFor(std::shared_ptr<Operation> op, const char* message) {
    state->poller = std::make_unique<Poller>(std::move(op), message);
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

}  // namespace sdk
