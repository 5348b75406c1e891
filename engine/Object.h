// Weak handles to runtime objects: each world's slot registry and the typed Ref<T> on top of it.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// Names a world while it lives: an index in the process's table of worlds and that index's
// generation, so the id of a destroyed world never names a later one.
struct WorldId {
    uint16_t index = 0;  // 0 never names a world
    uint16_t generation = 0;
    bool operator==(const WorldId&) const = default;
};

// An object of one world: its world, its slot in that world's registry and the slot's generation.
struct Handle {
    WorldId world;
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return generation != 0; }
    // Slot and generation in one number: a key that tells the objects of one world apart.
    uint64_t key() const { return (static_cast<uint64_t>(generation) << 32) | slot; }
};

class Registry;

// Base of everything a Ref can point at: game objects and components. An object gets its handle
// when it joins a world (a game object when it is made, a component when it is attached).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    Handle handle() const { return handle_; }

protected:
    explicit Object(Registry& registry) { Join(registry); }

private:
    friend class World;
    void Join(Registry& registry);

    Handle handle_;
    Registry* registry_ = nullptr;  // the registry of the world it joined
};

// Slot table from handles to the live objects of one world; slots are reused with a new
// generation. Each world owns one, and a handle resolves only in the registry of its own world.
class Registry {
public:
    // Takes a world id of its own, which it gives back when destroyed.
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    WorldId world() const { return world_; }
    Handle Add(Object* object);
    void Remove(Handle handle);
    // The live object h names; null when it is gone or belongs to another world.
    Object* Find(Handle h) const {
        if (!(h.world == world_) || h.slot >= entries_.size()) return nullptr;
        const Entry& e = entries_[h.slot];
        return e.generation == h.generation ? e.object : nullptr;
    }
    // Find in the registry of the world current on this thread: a handle reads as empty from
    // any world but its own, and where no world is current.
    static Object* Get(Handle h) {
        const Registry* r = current_;
        return r ? r->Find(h) : nullptr;
    }
    // The registry Get uses on this thread; World sets it while it is current.
    static void SetCurrent(Registry* registry) { current_ = registry; }

private:
    struct Entry {
        Object* object;
        uint32_t generation;
    };
    WorldId world_;
    std::vector<Entry> entries_ = std::vector<Entry>(1);  // slot 0 is never used
    std::vector<uint32_t> freeSlots_;
    static inline thread_local Registry* current_ = nullptr;
};

class GameObject;
class Transform;

template <class T>
struct RefTraits {
    static Object* ToObject(T* p) { return p; }
    static T* FromObject(Object* o) { return static_cast<T*>(o); }
    static bool Accepts(Object* o) { return dynamic_cast<T*>(o) != nullptr; }
};

// Type-erased face of a Ref, used by reflection and the loaders.
class RefBase {
public:
    virtual ~RefBase() = default;
    Handle handle() const { return handle_; }
    Object* object() const { return Registry::Get(handle_); }
    // Points the ref at o when o is of an accepted type (or null); returns whether it did.
    virtual bool Assign(Object* o) = 0;
    // Accepts o when it, or a component on the game object o, fits this ref's type.
    virtual Object* Adapt(Object* o) const = 0;
    virtual const std::type_info& Target() const = 0;

protected:
    Handle handle_;
};

Object* AdaptToComponent(Object* o, bool (*accepts)(Object*));

// A weak handle that reads as empty once its target is destroyed.
template <class T>
class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Set(p); }
    Ref(T& p) { Set(&p); }
    Ref(const Ref& o) { handle_ = o.handle_; }
    Ref& operator=(const Ref& o) {
        handle_ = o.handle_;
        return *this;
    }
    Ref& operator=(T* p) {
        Set(p);
        return *this;
    }

    // The target, when it lives and this ref's world is the one current on this thread.
    T* get() const {
        Object* o = Registry::Get(handle_);
        if (!o) return nullptr;
        assert(RefTraits<T>::Accepts(o) && "a Ref names an object of another type");
        return RefTraits<T>::FromObject(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    void reset() { handle_ = {}; }

    bool Assign(Object* o) override {
        if (o && !RefTraits<T>::Accepts(o)) return false;
        handle_ = o ? o->handle() : Handle{};
        return true;
    }
    Object* Adapt(Object* o) const override {
        if (!o || RefTraits<T>::Accepts(o)) return o;
        return AdaptToComponent(o, &RefTraits<T>::Accepts);
    }
    const std::type_info& Target() const override { return typeid(T); }

private:
    void Set(T* p) { handle_ = p ? RefTraits<T>::ToObject(p)->handle() : Handle{}; }
};

}  // namespace engine
