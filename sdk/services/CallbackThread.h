// A worker thread that runs callbacks in the order they were posted: the "background thread"
// on which a simulated outside SDK can deliver its callbacks.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sdk::services {

class CallbackThread {
public:
    CallbackThread() = default;
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;
    ~CallbackThread();

    // Starts the thread on first use.
    void Post(std::function<void()> callback);
    // Blocks until every posted callback has run. Never call it from a callback.
    void WaitIdle();
    // Waits for the posted callbacks, then ends the thread (a later Post starts a new one).
    void Stop();
    bool IsCurrentThread() const { return std::this_thread::get_id() == workerId_; }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
    std::thread::id workerId_;
};

}  // namespace sdk::services
