// Routine scheduling, awaitables and stopping.
#include "engine/Routines.h"

#include <algorithm>

#include "engine/Application.h"

namespace engine {

namespace {
// Runs each started routine as an entry with a stack of coroutine handles, the innermost awaited
// routine on top. An awaitable's await_suspend notes in the promise what is awaited and in which
// frame; Step asks Ready about the top handle, and Drive resumes it until it waits again or the
// stack is empty. Ready compares against the clocks AdvanceClocks sets, so that call comes before
// Step in a frame. Finished and stopped entries are only marked dead; Step removes them from
// entries_ and byOwner_ at its end.
constexpr double kEpsilon = 1e-6;  // absorbs float drift of summed frame times
}

// The exception goes no further: the routine counts as done, so Drive destroys it and a parent
// awaiting it goes on as after a normal end.
void Routine::promise_type::unhandled_exception() { Log::Error("A routine ended with an exception"); }

void Seconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    auto& r = *p.scheduler;
    p.wait = WaitKind::Seconds;
    p.wakeAt = r.scaledClock() + seconds;
    p.frame = r.frame();
}

void RealSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    auto& r = *p.scheduler;
    p.wait = WaitKind::RealSeconds;
    p.wakeAt = r.realClock() + seconds;
    p.frame = r.frame();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.frame = p.scheduler->frame();
}

void Until::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.until = condition;
    p.frame = p.scheduler->frame();
}

Routines::~Routines() {
    for (auto& e : entries_) Kill(*e);
}

void Routines::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    entries_.push_back(std::make_unique<Entry>());
    Entry& e = *entries_.back();
    e.owner = &owner;
    e.stack.push_back(h);
    // Indexed before the first run, so a StopAll made from inside the routine finds this entry.
    byOwner_[&owner].push_back(&e);
    Drive(e);
}

void Routines::Kill(Entry& e) {
    // Innermost first, so a child's locals go before those of the parent awaiting it.
    for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
    e.stack.clear();
    e.dead = true;
}

void Routines::StopAll(Component& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    // By index: a routine's locals, destroyed by Kill, may start routines of this owner.
    std::vector<Entry*>& owned = it->second;
    for (size_t i = 0; i < owned.size(); ++i) {
        Entry& e = *owned[i];
        if (e.dead) continue;
        // A coroutine must not be destroyed while it executes; Drive kills it once it has
        // suspended.
        if (e.running)
            e.stopRequested = true;
        else
            Kill(e);
    }
}

void Routines::Unindex(Entry& e) {
    auto it = byOwner_.find(e.owner);
    if (it == byOwner_.end()) return;
    std::erase(it->second, &e);
    if (it->second.empty()) byOwner_.erase(it);
}

void Routines::Drive(Entry& e) {
    while (!e.stack.empty()) {
        Routine::Handle top = e.stack.back();
        top.promise().wait = WaitKind::None;
        top.promise().scheduler = this;
        e.running = true;
        top.resume();
        e.running = false;
        if (e.stopRequested) {
            Kill(e);
            return;
        }
        if (top.done()) {
            top.destroy();
            e.stack.pop_back();
            continue;  // the parent, if any, goes on at once
        }
        auto& p = top.promise();
        if (p.wait == WaitKind::Child) {
            e.stack.push_back(p.child);
            p.child = {};
            continue;
        }
        return;
    }
    e.dead = true;
}

bool Routines::Ready(Routine::promise_type& p) const {
    // A wait begun in frame 10 ends in frame 11 at the earliest, even one of zero seconds.
    if (frame_ <= p.frame) return false;
    switch (p.wait) {
        case WaitKind::Seconds:
            // Half a second awaited at clock 2.0 gives wakeAt 2.5; a clock summed to 2.4999995
            // still passes and saves a frame of delay.
            return scaled_ + kEpsilon >= p.wakeAt;
        case WaitKind::RealSeconds:
            return real_ + kEpsilon >= p.wakeAt;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            return p.until();
        default:
            return true;
    }
}

void Routines::AdvanceClocks(double scaledDt, double realDt, long frame) {
    scaled_ += scaledDt;
    real_ += realDt;
    frame_ = frame;
}

void Routines::Step() {
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // Routines started meanwhile may reallocate entries_, but each Entry stays where it is on
        // the heap, so this reference holds through Drive.
        Entry& e = *entries_[i];
        if (e.dead || e.stack.empty()) continue;
        if (Ready(e.stack.back().promise())) Drive(e);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [this](auto& e) {
                                      // Must happen before the Entry is freed, as byOwner_ holds
                                      // raw pointers to it. The owner serves only as a map key
                                      // here and is not dereferenced.
                                      if (e->dead) Unindex(*e);
                                      return e->dead;
                                  }),
                   entries_.end());
}

size_t Routines::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; }));
}

}  // namespace engine
