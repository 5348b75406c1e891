// A scene object: name, tag, layer, active flag, a transform and its owned components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class World;

// A dense number for the dynamic type of a component (from 1), the same on every thread.
uint32_t DynamicTypeIndex(const Component& c);

namespace detail {
// `dynamic_cast<T*>(c)` answered from a table per T of each dynamic type's offset to its T part,
// so a lookup costs one cast per type and thread, not one per component and call.
template <class T>
T* CastTo(Component* c) {
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN, kUnknown = PTRDIFF_MAX;
    thread_local std::vector<std::ptrdiff_t> offsets;
    const uint32_t i = DynamicTypeIndex(*c);
    if (i >= offsets.size()) offsets.resize(i + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[i];
    if (offset == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
        return t;
    }
    return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
}  // namespace detail

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // A root object with this set is kept when the front end switches scenes (the SDK's
    // dispatcher and the objects of outside SDKs live for the whole process).
    bool dontDestroyOnLoad = false;

    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; components get OnEnable/OnDisable as the hierarchy's
    // activity changes, and hiding stops the routines of every component below.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True once Destroy was called; the object lives until the end of the frame.
    bool destroying() const { return destroying_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), T::template FrameCallbacksOf<T>());
        return ref;
    }
    // Attaches a component made elsewhere (the loaders create them by type name).
    Component& AddComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::CastTo<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::CastTo<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform& c : transform_.children())
            if (T* t = c.gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Path of names from the scene root, e.g. "World/Hive0/Pile".
    std::string path() const;

private:
    friend class World;
    friend class Transform;
    friend class Physics;
    friend class Component;
    GameObject(World& world, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform& c : transform_.children()) c.gameObject().CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void Attach(std::unique_ptr<Component> c, uint8_t frameCallbacks);
    // Recomputes activeInHierarchy_ from the parent's, and below where it changed.
    void RefreshActive();
    void OnReparent(Transform* parent, bool before);
    int RootIndex() const;
    void SetRootIndex(int index);
    // Runs the enable/disable callbacks after activity may have changed from wasActive.
    void ApplyHierarchyActivation(bool wasActive);
    void Activate();
    void Deactivate();

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ here and on every ancestor
    bool destroying_ = false;
    bool destroyed_ = false;  // its destroy callbacks have run
    // Components that take trigger reports, so physics passes over objects without any.
    uint32_t triggerListeners_ = 0;
};

}  // namespace engine
