// Sorted component lists with removal by empty slot and batched joins, safe to change during a pass.
#include "engine/RunList.h"

#include <algorithm>

#include "engine/Component.h"

namespace engine {

RunList::Entry* RunList::Find(std::vector<Entry>& v, uint64_t order) {
    auto it =
        std::lower_bound(v.begin(), v.end(), order, [](const Entry& e, uint64_t o) { return e.order < o; });
    return it != v.end() && it->order == order ? &*it : nullptr;
}

RunList::Entry* RunList::FindAnywhere(uint64_t order) {
    if (Entry* e = Find(entries_, order)) return e;
    if (Entry* e = Find(ahead_, order)) return e;
    return Find(incoming_, order);
}

void RunList::Set(Component& c, bool listed) {
    if (((c.listed_ & bit_) != 0) == listed) return;
    c.listed_ ^= bit_;
    dirty_ = true;
    Entry* slot = FindAnywhere(c.order_);  // its own slot, if it left since the last merge
    if (!listed) {
        slot->component = nullptr;
        return;
    }
    if (slot) {
        slot->component = &c;
        return;
    }
    // Groups join mostly in creation order, so this is mostly an append.
    std::vector<Entry>& to = visiting_ && c.order_ > current_ ? ahead_ : incoming_;
    auto at = std::upper_bound(to.begin(), to.end(), c.order_,
                               [](uint64_t o, const Entry& e) { return o < e.order; });
    to.insert(at, Entry{c.order_, &c});
}

void RunList::Merge() {
    if (!dirty_ || visiting_) return;
    dirty_ = false;
    auto empty = [](const Entry& e) { return e.component == nullptr; };
    auto byOrder = [](const Entry& x, const Entry& y) { return x.order < y.order; };
    std::erase_if(entries_, empty);
    for (std::vector<Entry>* joined : {&ahead_, &incoming_}) {
        std::erase_if(*joined, empty);
        size_t middle = entries_.size();
        entries_.insert(entries_.end(), joined->begin(), joined->end());
        std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(middle),
                           entries_.end(), byOrder);
        joined->clear();
    }
}

}  // namespace engine
