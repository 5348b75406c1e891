// Weak handles to runtime objects: each world's slot registry and the typed Ref<T> on top of it.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class Registry;

// Base of everything a Ref can point at: game objects and components.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    Handle handle() const { return handle_; }

private:
    Handle handle_;
    Registry* registry_;  // the registry of the world that was current at creation
};

// Slot table from handles to live objects; slots are reused with a new generation. Each world
// owns one; the static calls act on the current world's.
class Registry {
public:
    static Registry& Current();
    Handle Add(Object* object);
    void Remove(Handle handle);
    static Object* Get(Handle h) {
        const Registry* r = current_;
        if (!r || h.slot == 0 || h.slot >= r->entries_.size()) return nullptr;
        const Entry& e = r->entries_[h.slot];
        return e.generation == h.generation ? e.object : nullptr;
    }
    // The registry the static calls use on this thread; World sets it while it is current.
    static void SetCurrent(Registry* registry) { current_ = registry; }
    static Registry* current() { return current_; }

private:
    struct Entry {
        Object* object;
        uint32_t generation;
    };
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

    T* get() const {
        Object* o = Registry::Get(handle_);
        return o ? RefTraits<T>::FromObject(o) : nullptr;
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
