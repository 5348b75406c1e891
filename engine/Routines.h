// The scheduler of timed routines: resumes each routine whose wait is over, once per frame.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Component;

class Routines {
public:
    ~Routines();
    void Start(Component& owner, Routine routine);
    void StopAll(Component& owner);
    // Advances the clocks at the start of a frame.
    void AdvanceClocks(double scaledDt, double realDt, long frame);
    // Resumes every routine whose wait is over (those started during this step wait).
    void Step();
    size_t count() const;

    double scaledClock() const { return scaled_; }
    double realClock() const { return real_; }
    long frame() const { return frame_; }

private:
    struct Entry {
        Component* owner = nullptr;
        std::vector<Routine::Handle> stack;  // awaited routines on top of their parents
        bool dead = false;
        bool running = false;
        bool stopRequested = false;
    };
    bool Ready(Routine::promise_type& p) const;
    void Drive(Entry& e);
    void Kill(Entry& e);
    void Unindex(Entry& e);

    std::vector<std::unique_ptr<Entry>> entries_;  // in start order
    // Each owner's entries in start order, so stopping an owner's routines costs what it has.
    std::unordered_map<const Component*, std::vector<Entry*>> byOwner_;
    double scaled_ = 0, real_ = 0;
    long frame_ = 0;
};

}  // namespace engine
