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
    // next pass and one joining ahead of it is visited. Joins wait beside the list and are merged
    // before and after each pass: showing a large group costs about its size plus one pass over
    // the list, not its size times the list.
    void Set(Component& c, bool listed);

    // Calls f for each listed component created before `limit` (a creation order), in creation order.
    template <class F>
    void Visit(uint64_t limit, F&& f) {
        Merge();
        visiting_ = true;
        size_t i = 0;
        for (size_t a = 0;;) {
            const bool ahead =
                a < ahead_.size() && (i == entries_.size() || ahead_[a].order < entries_[i].order);
            if (!ahead && i == entries_.size()) break;
            const Entry e = ahead ? ahead_[a++] : entries_[i++];
            if (e.order >= limit) break;
            current_ = e.order;
            if (e.component) f(*e.component);
        }
        visiting_ = false;
        Merge();
    }

private:
    struct Entry {
        uint64_t order;
        Component* component;  // null once it left; the slot goes at the next merge
    };
    // The entry of this order in a sorted range, or null.
    static Entry* Find(std::vector<Entry>& v, uint64_t order);
    Entry* FindAnywhere(uint64_t order);
    // Files the joins of the last while into the sorted list and drops the slots of those that left.
    void Merge();

    std::vector<Entry> entries_;   // sorted by order
    std::vector<Entry> ahead_;     // joined during a pass ahead of it; sorted
    std::vector<Entry> incoming_;  // joined outside a pass or behind it; sorted
    bool dirty_ = false;           // something to merge or drop
    bool visiting_ = false;
    uint64_t current_ = 0;  // order of the component the pass is at
    uint8_t bit_;
};

}  // namespace engine
