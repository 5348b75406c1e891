// Registration, cross-thread posting and the per-frame drain of the dispatcher.
#include "sdk/Core/MainThreadDispatcher.h"

#include <atomic>
#include <exception>
#include <thread>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/World.h"

namespace sdk {

namespace {
std::mutex& RegistrationMutex() {
    static std::mutex m;
    return m;
}
// Read by any thread under RegistrationMutex; written on the main thread.
MainThreadDispatcher* registered = nullptr;
std::deque<std::function<void()>>& Early() {  // posted off the main thread while none existed
    static std::deque<std::function<void()>> q;
    return q;
}
engine::Ref<MainThreadDispatcher> registeredRef;  // main thread only
std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

void LogError(const char* what) { engine::Log::Error(what); }
}  // namespace

bool MainThreadDispatcher::HasInstance() { return static_cast<bool>(registeredRef); }

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    if (MainThreadDispatcher* live = registeredRef.get(); live && !live->gameObject().destroying())
        return *live;
    engine::GameObject& go = engine::World::Current().CreateObject(kObjectName);
    auto& d = go.AddComponent<MainThreadDispatcher>();
    go.dontDestroyOnLoad = true;  // it serves the whole process, across scene changes
    std::lock_guard lock(RegistrationMutex());
    registered = &d;
    registeredRef = &d;
    {
        std::lock_guard q(d.commands_->lock);
        for (auto& a : Early()) d.commands_->commands.push_back(std::move(a));
        Early().clear();
    }
    return d;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(commands_->lock);
    commands_->commands.push_back(std::move(action));
}

void MainThreadDispatcher::EnqueueCoroutine(engine::Routine routine) {
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    Enqueue([this, held] { StartRoutine(std::move(*held)); });
}

size_t MainThreadDispatcher::pending() const {
    std::lock_guard lock(commands_->lock);
    return commands_->commands.size();
}

void MainThreadDispatcher::Post(std::function<void()> action) {
    if (!action) return;
    if (IsMainThread()) {
        Instance().Enqueue(std::move(action));
        return;
    }
    std::shared_ptr<Queue> queue;
    {
        std::lock_guard lock(RegistrationMutex());
        if (!registered) {
            Early().push_back(std::move(action));
            return;
        }
        queue = registered->commands_;
    }
    // Outside the registration lock: a drain in progress holds the queue's lock until it ends.
    std::lock_guard lock(queue->lock);
    queue->commands.push_back(std::move(action));
}

void MainThreadDispatcher::RunOnMainThread(std::function<void()> action) {
    if (!action) return;
    if (!IsMainThread()) return Post(std::move(action));
    try {
        action();
    } catch (const std::exception& e) {
        LogError(e.what());
    } catch (...) {
        LogError("An SDK callback failed with an unknown error");
    }
}

bool MainThreadDispatcher::IsMainThread() { return mainThread.load() == std::this_thread::get_id(); }
void MainThreadDispatcher::SetMainThread() { mainThread.store(std::this_thread::get_id()); }

void MainThreadDispatcher::ResetProcessState() {
    std::lock_guard lock(RegistrationMutex());
    registered = nullptr;
    registeredRef.reset();
    Early().clear();
}

void MainThreadDispatcher::Awake() {
    // Only one dispatcher: a later one removes its own scene object at once. One whose object is
    // being destroyed counts as absent, as in Instance, so its replacement made that frame stays.
    MainThreadDispatcher* live = registeredRef.get();
    if (live && live != this && !live->gameObject().destroying()) gameObject().world().Destroy(gameObject());
}

void MainThreadDispatcher::Update() { Drain(); }

void MainThreadDispatcher::Drain() {
    auto queue = commands_;  // keeps the queue alive should an action destroy this component
    std::lock_guard lock(queue->lock);
    while (!queue->commands.empty()) {
        std::function<void()> action = std::move(queue->commands.front());
        queue->commands.pop_front();
        try {
            action();
        } catch (const std::exception& e) {
            LogError(e.what());
            return;  // the rest run in the next frame's drain
        } catch (...) {
            LogError("A dispatched action failed with an unknown error");
            return;
        }
    }
}

void MainThreadDispatcher::OnDestroy() {
    std::lock_guard lock(RegistrationMutex());
    if (registered == this) {
        registered = nullptr;
        registeredRef.reset();
    }
}

HIVE_COMPONENT(MainThreadDispatcher)

}  // namespace sdk
