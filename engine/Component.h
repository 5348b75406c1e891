// Base of every behaviour attached to a game object, with the lifecycle callbacks of the frame.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Collider;
class Fields;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }
    bool started() const { return started_; }
    // A component whose Update has nothing to do until its own state changes may leave the Update
    // pass while so (asleep), and must be woken by whatever changes that state. Woken during a
    // pass it rejoins as one shown then would: visited in this pass if it comes after the one
    // running, in the next one if before.
    void SetUpdateAsleep(bool asleep);
    bool updateAsleep() const { return updateAsleep_; }
    // True once Destroy was called on it; it lives until the end of the frame.
    bool destroying() const { return destroying_; }

    // Fields the scene sets, declared once for the loader, the state dump and the inspector.
    virtual void Reflect(Fields&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}

    // Runs the routine at once up to its first wait; it then belongs to this component and
    // ends for good when the object is hidden or the component destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // The per-frame callbacks a component type overrides; the frame visits only those, and trigger
    // reports go only to types that override one of the three. A private override cannot be looked
    // at from here and counts as one.
    enum FrameCallbacks : uint8_t { kUpdates = 1, kLateUpdates = 2, kTriggers = 4, kAllFrameCallbacks = 7 };
    template <class T>
    static constexpr uint8_t FrameCallbacksOf() {
        uint8_t f = 0;
        if constexpr (requires { &T::Update; }) {
            if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) f |= kUpdates;
        } else {
            f |= kUpdates;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) f |= kLateUpdates;
        } else {
            f |= kLateUpdates;
        }
        if constexpr (requires {
                          &T::OnTriggerEnter;
                          &T::OnTriggerStay;
                          &T::OnTriggerExit;
                      }) {
            using Report = void (Component::*)(Collider&);
            if (!std::is_same_v<decltype(&T::OnTriggerEnter), Report> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), Report> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), Report>)
                f |= kTriggers;
        } else {
            f |= kTriggers;
        }
        return f;
    }

private:
    friend class GameObject;
    friend class World;
    friend class RunList;
    friend class ComponentTypes;
    friend class Physics;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    bool updateAsleep_ = false;
    uint8_t frameCallbacks_ = kAllFrameCallbacks;  // unknown types are visited
    uint8_t listed_ = 0;                           // the World's run lists it is in
    uint64_t order_ = 0;                           // creation order
    uint32_t slot_ = 0;                            // index in the World's component list
    mutable uint32_t typeIndex_ = 0;               // dense index of its dynamic type; 0 until asked
    friend uint32_t DynamicTypeIndex(const Component& c);
};

}  // namespace engine
