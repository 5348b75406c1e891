// The slot registry behind Ref<T>.
#include "engine/Object.h"

#include "engine/Component.h"

namespace engine {

Object::Object() : handle_(Registry::Add(this)) {}
Object::~Object() { Registry::Remove(handle_); }

std::vector<Registry::Entry>& Registry::Entries() {
    static std::vector<Entry> entries(1);  // slot 0 is never used
    return entries;
}

std::vector<uint32_t>& Registry::FreeSlots() {
    static std::vector<uint32_t> slots;
    return slots;
}

Handle Registry::Add(Object* object) {
    auto& entries = Entries();
    auto& free = FreeSlots();
    uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries.size());
        entries.push_back({});
    }
    Entry& e = entries[slot];
    e.object = object;
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    return {slot, e.generation};
}

void Registry::Remove(Handle h) {
    auto& entries = Entries();
    if (h.slot == 0 || h.slot >= entries.size() || entries[h.slot].generation != h.generation) return;
    entries[h.slot].object = nullptr;
    FreeSlots().push_back(h.slot);
}

Object* Registry::Get(Handle h) {
    auto& entries = Entries();
    if (h.slot == 0 || h.slot >= entries.size()) return nullptr;
    const Entry& e = entries[h.slot];
    return e.generation == h.generation ? e.object : nullptr;
}

Object* AdaptToComponent(Object* o, bool (*accepts)(Object*)) {
    auto* go = dynamic_cast<GameObject*>(o);
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (accepts(c.get())) return c.get();
    return nullptr;
}

}  // namespace engine
