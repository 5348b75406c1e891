// The world's queue of actions drained once per frame on its main thread: outside SDKs post their
// follow-up work here from whatever thread they call back on. It serves the rest of its world's run.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace sdk {

class MainThreadDispatcher : public engine::Component {
    struct Queue;
    struct Shared;

public:
    static constexpr const char* kObjectName = "PinegroveMainThreadDispatcher";

    // The way to one world's main thread, for callbacks an outside SDK runs on a thread of its
    // own: taken on the main thread (Main()), then usable from any thread. It keeps the run it was
    // taken in: after a fresh start of the SDK its actions go nowhere.
    class MainThread {
    public:
        // As MainThreadDispatcher::Post, for this world.
        void Post(std::function<void()> action) const;
        // At once on this world's main thread (an error it raises goes to the engine's error
        // log), else posted.
        void Run(std::function<void()> action) const;
        bool IsCurrent() const;

    private:
        friend class MainThreadDispatcher;
        explicit MainThread(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        std::shared_ptr<Shared> shared_;
    };
    // The current world's main thread.
    static MainThread Main();

    // The registered dispatcher, created on its own scene object on first use. Main thread only:
    // other threads use Main().Post.
    static MainThreadDispatcher& Instance();
    // Whether a live dispatcher is registered (main thread).
    static bool HasInstance();

    // Appends an action; callable from any thread. An empty action is ignored.
    void Enqueue(std::function<void()> action);
    // Appends an action that starts the routine as one owned by this dispatcher.
    void EnqueueCoroutine(engine::Routine routine);
    // Actions waiting for the next drain.
    size_t pending() const;

    // Enqueues on the current world's dispatcher. With none registered, an action posted on the
    // main thread creates it; one posted elsewhere waits for the next dispatcher. Threads that
    // are not the world's own use Main().Post.
    static void Post(std::function<void()> action);
    // Runs the action at once on the main thread (an error it raises goes to the engine's error
    // log), or posts it from any other thread.
    static void RunOnMainThread(std::function<void()> action);
    // Whether this is the current world's main thread (false on a thread with no world).
    static bool IsMainThread();
    // Makes the calling thread the current world's main thread (by default the thread that
    // first used the dispatcher in this world).
    static void SetMainThread();
    // Ends the registered dispatcher with what it still held, for a fresh start of the SDK in
    // this world: the next use creates a new one.
    static void Retire();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Queue {
        std::recursive_mutex lock;  // re-entrant: a running action may enqueue more
        std::deque<std::function<void()>> commands;
    };
    // What other threads reach of a world's dispatcher.
    struct Shared {
        std::mutex lock;
        std::shared_ptr<Queue> registered;        // the live dispatcher's queue
        std::deque<std::function<void()>> early;  // posted off the main thread while none existed
        std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
    };
    static std::shared_ptr<Shared>& Current();
    static void Post(Shared& shared, std::function<void()> action);
    static void RunNow(const std::function<void()>& action);
    void Drain();

    std::shared_ptr<Queue> commands_ = std::make_shared<Queue>();
};

}  // namespace sdk
