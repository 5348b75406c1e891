// The process-wide queue of actions drained once per frame on the main thread: outside SDKs
// post their follow-up work here from whatever thread they call back on.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace sdk {

class MainThreadDispatcher : public engine::Component {
public:
    static constexpr const char* kObjectName = "PinegroveMainThreadDispatcher";

    // The registered dispatcher, created on its own scene object on first use. Main thread only:
    // other threads use Post.
    static MainThreadDispatcher& Instance();
    // Whether a live dispatcher is registered (main thread).
    static bool HasInstance();

    // Appends an action; callable from any thread. An empty action is ignored.
    void Enqueue(std::function<void()> action);
    // Appends an action that starts the routine as one owned by this dispatcher.
    void EnqueueCoroutine(engine::Routine routine);
    // Actions waiting for the next drain.
    size_t pending() const;

    // Enqueues on the registered dispatcher from any thread. With none registered, an action
    // posted on the main thread creates it; one posted elsewhere waits for the next dispatcher.
    static void Post(std::function<void()> action);
    // Runs the action at once on the main thread (an error it raises goes to the engine's error
    // log), or posts it from any other thread.
    static void RunOnMainThread(std::function<void()> action);
    static bool IsMainThread();
    // Makes the calling thread the main thread (the thread of static start-up by default).
    static void SetMainThread();
    // Drops the registration and anything posted while no dispatcher existed (a fresh process
    // for tests and scenario runs).
    static void ResetProcessState();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Queue {
        std::recursive_mutex lock;  // re-entrant: a running action may enqueue more
        std::deque<std::function<void()>> commands;
    };
    void Drain();

    std::shared_ptr<Queue> commands_ = std::make_shared<Queue>();
};

}  // namespace sdk
