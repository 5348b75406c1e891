// A worker thread that runs callbacks in the order they were posted: the "background thread"
// on which a simulated outside SDK can deliver its callbacks.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {
class ILog;
}

namespace sdk::services {

class CallbackThread {
public:
    CallbackThread() = default;
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;
    ~CallbackThread();

    // Starts the thread on first use. A callback that throws is logged as an error in the log of
    // the world current where it was posted, as the main-thread dispatcher logs its actions.
    void Post(std::function<void()> callback);
    // Blocks until every posted callback has run. Never call it from a callback.
    void WaitIdle();
    // Waits for the posted callbacks, then ends the thread (a later Post starts a new one).
    void Stop();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::pair<std::function<void()>, std::shared_ptr<engine::ILog>>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sdk::services
