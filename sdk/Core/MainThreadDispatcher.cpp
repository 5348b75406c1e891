// Registration, cross-thread posting and the per-frame drain of the dispatcher.
#include "sdk/Core/MainThreadDispatcher.h"

#include <exception>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/World.h"
#include "sdk/Core/SdkState.h"

namespace sdk {

namespace {
// The live dispatcher of this world's SDK run (main thread only).
SdkLocal<engine::Ref<MainThreadDispatcher>> registeredRef;

void LogError(const char* what) { engine::Log::Error(what); }
}  // namespace

std::shared_ptr<MainThreadDispatcher::Shared>& MainThreadDispatcher::Current() {
    static SdkLocal<std::shared_ptr<Shared>> shared;
    auto& s = shared.value();
    if (!s) s = std::make_shared<Shared>();
    return s;
}

MainThreadDispatcher::MainThread MainThreadDispatcher::Main() { return MainThread(Current()); }

bool MainThreadDispatcher::HasInstance() { return static_cast<bool>(registeredRef.value()); }

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    if (MainThreadDispatcher* live = registeredRef.value().get(); live && !live->gameObject().destroying())
        return *live;
    engine::GameObject& go = engine::World::Current().CreateObject(kObjectName);
    auto& d = go.AddComponent<MainThreadDispatcher>();
    go.dontDestroyOnLoad = true;  // it serves the rest of the world's run, across scene changes
    registeredRef = &d;
    Shared& shared = *Current();
    std::lock_guard lock(shared.lock);
    shared.registered = d.commands_;
    {
        std::lock_guard q(d.commands_->lock);
        for (auto& a : shared.early) d.commands_->commands.push_back(std::move(a));
        shared.early.clear();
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

void MainThreadDispatcher::Post(std::function<void()> action) { Main().Post(std::move(action)); }

void MainThreadDispatcher::Post(Shared& shared, std::function<void()> action) {
    std::shared_ptr<Queue> queue;
    {
        std::lock_guard lock(shared.lock);
        if (!shared.registered) {
            shared.early.push_back(std::move(action));
            return;
        }
        queue = shared.registered;
    }
    // Outside the registration lock: a drain in progress holds the queue's lock until it ends.
    std::lock_guard lock(queue->lock);
    queue->commands.push_back(std::move(action));
}

void MainThreadDispatcher::MainThread::Post(std::function<void()> action) const {
    if (!action) return;
    // On the main thread of the run this link belongs to, a missing dispatcher is created.
    if (IsCurrent() && shared_ == Current()) {
        Instance().Enqueue(std::move(action));
        return;
    }
    MainThreadDispatcher::Post(*shared_, std::move(action));
}

void MainThreadDispatcher::MainThread::Run(std::function<void()> action) const {
    if (!action) return;
    if (!IsCurrent()) return Post(std::move(action));
    RunNow(action);
}

bool MainThreadDispatcher::MainThread::IsCurrent() const {
    return shared_->mainThread.load() == std::this_thread::get_id();
}

void MainThreadDispatcher::RunOnMainThread(std::function<void()> action) { Main().Run(std::move(action)); }

void MainThreadDispatcher::RunNow(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        LogError(e.what());
    } catch (...) {
        LogError("An SDK callback failed with an unknown error");
    }
}

bool MainThreadDispatcher::IsMainThread() { return engine::World::HasCurrent() && Main().IsCurrent(); }

void MainThreadDispatcher::SetMainThread() { Current()->mainThread.store(std::this_thread::get_id()); }

void MainThreadDispatcher::Retire() {
    MainThreadDispatcher* live = registeredRef.value().get();
    if (!live) return;
    {
        std::lock_guard lock(live->commands_->lock);
        live->commands_->commands.clear();
    }
    live->gameObject().world().Destroy(live->gameObject());
    registeredRef.value().reset();
    Shared& shared = *Current();
    std::lock_guard lock(shared.lock);
    shared.registered.reset();
}

void MainThreadDispatcher::Awake() {
    // Only one dispatcher: a later one removes its own scene object at once. One whose object is
    // being destroyed counts as absent, as in Instance, so its replacement made that frame stays.
    MainThreadDispatcher* live = registeredRef.value().get();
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
    if (registeredRef.value().get() != this) return;
    registeredRef.value().reset();
    Shared& shared = *Current();
    std::lock_guard lock(shared.lock);
    shared.registered.reset();
}

HIVE_COMPONENT(MainThreadDispatcher)

}  // namespace sdk
