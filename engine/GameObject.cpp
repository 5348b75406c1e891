// Game object activity and component attachment.
#include "engine/GameObject.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Routines.h"
#include "engine/World.h"

namespace engine {

uint32_t DynamicTypeIndex(const Component& c) {
    if (c.typeIndex_ != 0) return c.typeIndex_;
    static std::mutex mutex;
    static std::unordered_map<std::type_index, uint32_t> indices;
    std::lock_guard lock(mutex);
    auto [it, added] =
        indices.try_emplace(std::type_index(typeid(c)), static_cast<uint32_t>(indices.size() + 1));
    c.typeIndex_ = it->second;
    return c.typeIndex_;
}

GameObject::GameObject(World& world, std::string n)
    : Object(world.registry()), name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActive() {
    const Transform* parent = transform_.parent_;
    bool now = activeSelf_ && (!parent || parent->owner_->activeInHierarchy_);
    // Children depend on this object only through this flag, so when it is unchanged the walk can
    // stop here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) world_->Relist(*c);
    for (Transform* child : transform_.children_) child->owner_->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    World::Scope scope(*world_);
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActive();
    ApplyHierarchyActivation(was);
}

void GameObject::ApplyHierarchyActivation(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now || world_->lifecycleSuspended()) return;
    if (now)
        Activate();
    else
        Deactivate();
}

void GameObject::Activate() {
    // Indexed, because Awake or OnEnable may add components and reallocate the vector, which would
    // break iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!activeInHierarchy()) return;
        if (c->destroying_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            world_->Relist(*c);
            c->Awake();
        }
        // Checked again after Awake, which may have disabled the component or hidden the object.
        if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i) {
        GameObject& child = transform_.children_[i]->gameObject();
        if (child.activeSelf_ && activeInHierarchy()) child.Activate();
    }
}

void GameObject::Deactivate() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        // Outside the test above, so a disabled component's routines stop too.
        world_->routines().StopAll(*c);
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i) {
        GameObject& child = transform_.children_[i]->gameObject();
        if (child.activeSelf_) child.Deactivate();
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    Attach(std::move(c));
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t frameCallbacks) {
    c->frameCallbacks_ = frameCallbacks;
    Attach(std::move(c));
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    World::Scope scope(*world_);
    Component& ref = *c;
    ref.owner_ = this;
    if (ref.frameCallbacks_ & Component::kTriggers) {
        ++triggerListeners_;
        world_->physics().ListenersChanged();
    }
    components_.push_back(std::move(c));
    transform_.MarkChanged();  // what is kept by the chain may read the components
    world_->Register(ref);
    if (world_->lifecycleSuspended() || !activeInHierarchy()) return;
    ref.awoken_ = true;
    world_->Relist(ref);
    ref.Awake();
    if (ref.enabled_ && !ref.enabledCalled_ && activeInHierarchy()) {
        ref.enabledCalled_ = true;
        ref.OnEnable();
    }
}

void GameObject::OnReparent(Transform* parent, bool before) {
    auto& roots = world_->roots_;
    // Runs on both sides of a move: the first call drops a current root from the list, the second
    // appends the object if its new parent is null.
    if (before && !transform_.parent_) roots.erase(std::find(roots.begin(), roots.end(), this));
    if (!before && !parent) roots.push_back(this);
}

int GameObject::RootIndex() const {
    auto& roots = world_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootIndex(int index) {
    auto& roots = world_->roots_;
    roots.erase(std::find(roots.begin(), roots.end(), this));
    // The index counts positions after the removal: with roots A, B, C, moving A to 2 leaves B, C,
    // and inserting at 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

std::string GameObject::path() const {
    std::string p = name;
    // Climbs from the object to its root, putting each ancestor's name in front.
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

}  // namespace engine
