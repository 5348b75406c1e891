// The worker loop of the simulated background callback thread.
#include "sdk/services/CallbackThread.h"

#include <exception>

#include "engine/Services.h"
#include "engine/World.h"

namespace sdk::services {

namespace {

// An outside SDK's thread must not take the process down with a handler's error: it is logged in
// the world that posted the callback.
void RunLogged(const std::function<void()>& callback, const std::shared_ptr<engine::ILog>& log) {
    try {
        callback();
    } catch (const std::exception& e) {
        if (log) log->Write(engine::LogLevel::Error, e.what());
    } catch (...) {
        if (log) log->Write(engine::LogLevel::Error, "An SDK callback failed with an unknown error");
    }
}

std::shared_ptr<engine::ILog> PostersLog() {
    return engine::World::HasCurrent() ? engine::World::Current().services().log : nullptr;
}

}  // namespace

CallbackThread::~CallbackThread() { Stop(); }

#ifdef __EMSCRIPTEN__
// The browser build has no threads: what is posted runs on the main loop, in the order posted,
// when the scheduler next waits for it (before the next frame's timed work).
void CallbackThread::Post(std::function<void()> callback) {
    queue_.emplace_back(std::move(callback), PostersLog());
}

void CallbackThread::WaitIdle() {
    while (!queue_.empty()) {
        auto [callback, log] = std::move(queue_.front());
        queue_.pop_front();
        RunLogged(callback, log);
    }
}

void CallbackThread::Stop() { WaitIdle(); }
#else

void CallbackThread::Post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) {
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    queue_.emplace_back(std::move(callback), PostersLog());
    wake_.notify_one();
}

void CallbackThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void CallbackThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        stop_ = true;
        wake_.notify_one();
    }
    thread_.join();
    std::lock_guard lock(mutex_);
    thread_ = std::thread();
}

void CallbackThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything posted has run
        auto [callback, log] = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        RunLogged(callback, log);
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}
#endif

}  // namespace sdk::services
