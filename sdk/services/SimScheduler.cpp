// Timed work and callback delivery of the simulated SDKs.
#include "sdk/services/SimScheduler.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/World.h"
#include "sdk/services/SimulationState.h"

namespace sdk::services {

std::optional<CallbackThreadKind> ParseCallbackThreadKind(const std::string& text) {
    if (text == "main") return CallbackThreadKind::Main;
    if (text == "background") return CallbackThreadKind::Background;
    return std::nullopt;
}

SimScheduler& SimScheduler::Instance() { return SimulationState::Scheduler(); }

double SimScheduler::Now() const { return engine::Time::realtimeSinceStartup; }

void SimScheduler::After(float delay, std::function<void()> work) {
    if (engine::World::HasCurrent()) SimulationState::HookFrame();
    std::lock_guard lock(mutex_);
    // A frame starts by advancing the clock, so work due "now" runs in the next frame's tick.
    entries_.push_back({Now() + std::max(0.0f, delay), nextOrder_++, std::move(work)});
}

void SimScheduler::Deliver(CallbackThreadKind thread, std::function<void()> callback) {
    if (thread == CallbackThreadKind::Background)
        background_.Post(std::move(callback));
    else
        callback();
}

size_t SimScheduler::pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void SimScheduler::Tick() {
    // Whatever was handed to the background thread last frame has been delivered by now.
    background_.WaitIdle();
    constexpr double kEpsilon = 1e-6;  // absorbs float drift of summed frame times
    double now = Now();
    std::vector<Entry> due;
    {
        std::lock_guard lock(mutex_);
        uint64_t limit = nextOrder_;  // work added while this tick runs waits for the next one
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->order < limit && it->due <= now + kEpsilon) {
                due.push_back(std::move(*it));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Entry& e : due) e.work();
    // The callbacks due in this frame are delivered before the frame goes on, so the dispatcher's
    // drain sees them in this frame whatever the background thread's timing.
    background_.WaitIdle();
}

}  // namespace sdk::services
