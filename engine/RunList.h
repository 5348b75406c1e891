// The components a frame pass may call, in creation order: components join when they become able
// to run and leave when they stop, so a pass visits no component that cannot run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class RunList {
public:
    // bit: this list's flag in Component::listed_.
    explicit RunList(uint8_t bit) : bit_(bit) {}

    // Puts the component in or out; while a pass runs, one joining behind the pass waits for the
    // next pass and one joining ahead of it is visited.
    void Set(Component& c, bool listed);

    // Calls f for each listed component created before `limit` (a creation order), in creation order.
    template <class F>
    void Visit(uint64_t limit, F&& f) {
        visiting_ = true;
        for (cursor_ = 0; cursor_ < entries_.size() && entries_[cursor_].order < limit; ++cursor_)
            if (Component* c = entries_[cursor_].component) f(*c);
        visiting_ = false;
        Compact();
    }
    size_t size() const { return entries_.size() - holes_; }

private:
    struct Entry {
        uint64_t order;
        Component* component;  // null once it left; the slot goes at the next compaction
    };
    size_t Find(uint64_t order) const;
    void Compact();

    std::vector<Entry> entries_;  // sorted by order
    size_t holes_ = 0;
    size_t cursor_ = 0;
    bool visiting_ = false;
    uint8_t bit_;
};

}  // namespace engine
