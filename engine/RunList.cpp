// Sorted component lists with removal by tombstone, safe to change during a pass.
#include "engine/RunList.h"

#include <algorithm>

#include "engine/Component.h"

namespace engine {

size_t RunList::Find(uint64_t order) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& e, uint64_t o) { return e.order < o; });
    return static_cast<size_t>(it - entries_.begin());
}

void RunList::Set(Component& c, bool listed) {
    if (((c.listed_ & bit_) != 0) == listed) return;
    c.listed_ ^= bit_;
    size_t at = Find(c.order_);
    if (!listed) {
        entries_[at].component = nullptr;
        ++holes_;
        return;
    }
    if (at < entries_.size() && entries_[at].order == c.order_) {  // its own empty slot
        entries_[at].component = &c;
        --holes_;
        return;
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{c.order_, &c});
    if (visiting_ && at <= cursor_) ++cursor_;
}

void RunList::Compact() {
    if (holes_ == 0 || visiting_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
}

}  // namespace engine
