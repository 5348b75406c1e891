// The slot registry behind Ref<T>.
#include "engine/Object.h"

#include "engine/Component.h"
#include "engine/WorldLocal.h"

namespace engine {

Object::Object() : registry_(&Registry::Current()) { handle_ = registry_->Add(this); }
// Goes through the stored registry, so an object destroyed while another world is current still
// frees its own slot.
Object::~Object() { registry_->Remove(handle_); }

Registry& Registry::Current() {
    if (!current_) detail::NoCurrentWorld();
    return *current_;
}

Handle Registry::Add(Object* object) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({nullptr, 0});
    }
    Entry& e = entries_[slot];
    e.object = object;
    // A new slot starts at 0, so its first handle gets generation 1; 4294967295 wraps to 1,
    // skipping the 0 that marks an empty handle.
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    return {slot, e.generation};
}

void Registry::Remove(Handle h) {
    if (h.slot == 0 || h.slot >= entries_.size() || entries_[h.slot].generation != h.generation) return;
    // The generation stays as it is: old handles read null from here on, and mismatch once Add
    // reuses the slot.
    entries_[h.slot].object = nullptr;
    freeSlots_.push_back(h.slot);
}

Object* AdaptToComponent(Object* o, bool (*accepts)(Object*)) {
    auto* go = dynamic_cast<GameObject*>(o);
    if (!go) return nullptr;
    // With several fitting components, the first in list order wins.
    for (auto& c : go->components())
        if (accepts(c.get())) return c.get();
    return nullptr;
}

}  // namespace engine
