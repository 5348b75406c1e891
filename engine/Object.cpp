// The slot registry behind Ref<T>.
#include "engine/Object.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "engine/Component.h"

namespace engine {

namespace {

// The process's table of world ids. Only taking and giving back an id locks it; handles never
// look here. Freed indices are reused oldest first, so an index's generation turns over slowly.
struct WorldIds {
    std::mutex mutex;
    std::vector<uint16_t> generations = std::vector<uint16_t>(1);  // index 0 is never used
    std::deque<uint16_t> free;
};
WorldIds& Ids() {
    static WorldIds ids;
    return ids;
}

WorldId TakeWorldId() {
    WorldIds& ids = Ids();
    std::lock_guard lock(ids.mutex);
    uint16_t index;
    if (!ids.free.empty()) {
        index = ids.free.front();
        ids.free.pop_front();
    } else if (ids.generations.size() <= UINT16_MAX) {
        index = static_cast<uint16_t>(ids.generations.size());
        ids.generations.push_back(0);
    } else {
        std::fputs("hive-island: too many worlds alive at once\n", stderr);
        std::abort();
    }
    uint16_t& g = ids.generations[index];
    g = static_cast<uint16_t>(g + 1 == 0x10000 ? 1 : g + 1);
    return {index, g};
}

void GiveBackWorldId(WorldId id) {
    WorldIds& ids = Ids();
    std::lock_guard lock(ids.mutex);
    ids.free.push_back(id.index);
}

}  // namespace

void Object::Join(Registry& registry) {
    if (registry_) return;
    registry_ = &registry;
    handle_ = registry.Add(this);
}

Object::~Object() {
    if (registry_) registry_->Remove(handle_);
}

Registry::Registry() : world_(TakeWorldId()) {}
Registry::~Registry() { GiveBackWorldId(world_); }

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
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    return {world_, slot, e.generation};
}

void Registry::Remove(Handle h) {
    if (!Find(h)) return;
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
