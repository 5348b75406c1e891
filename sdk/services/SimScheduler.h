// The clock of the simulated outside SDKs: timed work that runs on the main thread at the start
// of a frame (before input), in real time, and delivery of callbacks on the main thread or on a
// background thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/services/CallbackThread.h"

namespace sdk::services {

// The thread on which a simulated SDK calls its callbacks.
enum class CallbackThreadKind { Main, Background };
std::optional<CallbackThreadKind> ParseCallbackThreadKind(const std::string& text);

class SimScheduler {
public:
    // The current world's (see SimulationState).
    static SimScheduler& Instance();

    // Runs work on the main thread in the first frame that begins at least delay real seconds
    // from now (never inside the current frame).
    void After(float delay, std::function<void()> work);
    // Calls the callback at once on the main thread, or hands it to the background thread. What
    // timed work hands it is run before the rest of that frame (before the dispatcher's drain);
    // anything else before the next frame begins.
    void Deliver(CallbackThreadKind thread, std::function<void()> callback);
    // Blocks until the background thread has run everything handed to it.
    void WaitIdle() { background_.WaitIdle(); }
    // Real seconds since start, the simulations' clock.
    double Now() const;
    // Pending timed work.
    size_t pending() const;
    // Runs what the background thread was handed, then ends it (before the SDKs it calls go).
    void StopBackground() { background_.Stop(); }

    // One tick; the frame hook calls it.
    void Tick();

private:
    struct Entry {
        double due;
        uint64_t order;
        std::function<void()> work;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    uint64_t nextOrder_ = 0;
    CallbackThread background_;
};

}  // namespace sdk::services
