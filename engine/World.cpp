// The frame loop, object creation and deferred destruction, and copying object trees.
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Routines.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Worlds current on this thread, innermost last; a destroyed world leaves wherever it stands.
thread_local std::vector<World*> currentWorlds;
thread_local World* currentWorld = nullptr;  // currentWorlds.back(), or null

void MakeCurrent(World* world) {
    currentWorld = world;
    detail::currentLocals = world ? &world->locals() : nullptr;
    Registry::SetCurrent(world ? &world->registry() : nullptr);
}
}  // namespace

World::World(Services services) : services_(std::move(services)) {
    Enter();
    routines_ = std::make_unique<Routines>();
    tweens_ = std::make_unique<TweenManager>(registry_);
    physics_ = std::make_unique<Physics>(*this);
    ui_ = std::make_unique<UiSystem>();
}

World::~World() {
    // Another world may have been entered since; callbacks and service destructors below must find
    // this world's values.
    Enter();
    // Last root first. The copy is needed because DestroyNow erases from roots_, and the services
    // must still be alive because it stops routines.
    DestroyNow(std::vector<GameObject*>(roots_.rbegin(), roots_.rend()));
    ui_.reset();
    physics_.reset();
    tweens_.reset();
    routines_.reset();
    // Takes objects that callbacks created during the teardown, which the copied root list did not
    // hold.
    objects_.clear();
    locals_.Clear();
    // Removes every entry of this world, both the constructor's and the one pushed by Enter above.
    std::erase(currentWorlds, this);
    MakeCurrent(currentWorlds.empty() ? nullptr : currentWorlds.back());
}

void World::Enter() {
    currentWorlds.push_back(this);
    MakeCurrent(this);
}

void World::Leave() {
    // Only the innermost entry goes, so a world entered twice keeps its outer entry: A, B, A
    // becomes A, B and B is current. The base() of the next reverse iterator is the forward
    // iterator to the same element.
    auto it = std::find(currentWorlds.rbegin(), currentWorlds.rend(), this);
    if (it != currentWorlds.rend()) currentWorlds.erase(std::next(it).base());
    MakeCurrent(currentWorlds.empty() ? nullptr : currentWorlds.back());
}

World::Scope::Scope(World& world) {
    if (currentWorld == &world) return;
    world_ = &world;
    world.Enter();
}
World::Scope::~Scope() {
    if (world_) world_->Leave();
}

World& World::Current() {
    if (!currentWorld) detail::NoCurrentWorld();
    return *currentWorld;
}
bool World::HasCurrent() { return currentWorld != nullptr; }

World* World::Of(WorldId id) { return currentWorld && currentWorld->id() == id ? currentWorld : nullptr; }

GameObject& World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& go = *objects_.back();
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
        // Under an inactive parent the new object starts inactive in the hierarchy too.
        go.activeInHierarchy_ = parent->owner_->activeInHierarchy_;
    } else {
        roots_.push_back(&go);
    }
    // A handle, not a pointer: an object destroyed before ResumeLifecycle then simply fails to
    // resolve.
    if (suspended_ > 0) suspendedObjects_.push_back(go.handle());
    return go;
}

void World::Register(Component& c) {
    c.Join(registry_);
    c.order_ = nextOrder_++;
    c.slot_ = static_cast<uint32_t>(components_.size());
    components_.push_back(&c);
    if (suspended_ > 0 && (suspendedObjects_.empty() || suspendedObjects_.back() != c.owner_->handle()))
        suspendedObjects_.push_back(c.owner_->handle());
}

void World::Relist(Component& c) {
    if (c.owner_->destroyed_) return;
    bool live = c.awoken_ && c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy_;
    starts_.Set(c, live && !c.started_);
    updates_.Set(c, live && (c.frameCallbacks_ & Component::kUpdates) && !c.updateAsleep_);
    lateUpdates_.Set(c, live && (c.frameCallbacks_ & Component::kLateUpdates));
}

void World::Unlist(Component& c) {
    starts_.Set(c, false);
    updates_.Set(c, false);
    lateUpdates_.Set(c, false);
}

void World::ResumeLifecycle() {
    if (suspended_ == 0 || --suspended_ > 0) return;
    Scope scope(*this);
    std::vector<Handle> pending = std::move(suspendedObjects_);
    suspendedObjects_.clear();
    std::unordered_set<uint32_t> seen;
    for (Handle h : pending) {
        if (!seen.insert(h.slot).second) continue;
        auto* go = static_cast<GameObject*>(registry_.Find(h));
        if (go && !go->destroying_) RunLifecycle(*go);
    }
}

// Gives each component its Awake and then OnEnable before moving to the next. The index and the
// reread size allow for callbacks that add components.
void World::RunLifecycle(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        // An earlier callback may have turned the object off; the remaining components then stay
        // unawoken.
        if (!go.activeInHierarchy()) return;
        if (c->destroying_) continue;
        if (!c->awoken_) {
            // Set before the callback, so a nested run started from Awake does not wake the
            // component twice.
            c->awoken_ = true;
            Relist(*c);
            c->Awake();
        }
        // Tested after Awake, which may have disabled the component or its object. enabledCalled_
        // pairs each OnEnable with one OnDisable.
        if (c->enabled_ && !c->enabledCalled_ && go.activeInHierarchy()) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

void World::Destroy(GameObject& go) {
    if (go.destroying_) return;
    go.destroying_ = true;
    if (physics_) physics_->PairsMayHaveEnded();
    pendingObjects_.push_back(go.handle());
}

void World::Destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    if (physics_) physics_->PairsMayHaveEnded();
    Relist(c);
    pendingComponents_.push_back(c.handle());
}

void World::DestroyNow(Component& c) {
    if (physics_) physics_->PairsMayHaveEnded();
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    routines_->StopAll(c);
    if (c.awoken_) c.OnDestroy();
    auto& cs = c.owner_->components_;
    auto it = std::find_if(cs.begin(), cs.end(), [&](auto& p) { return p.get() == &c; });
    components_[c.slot_] = nullptr;
    ++deadComponents_;
    Unlist(c);
    if (it != cs.end()) {
        if (c.frameCallbacks_ & Component::kTriggers) --c.owner_->triggerListeners_;
        GameObject& owner = *c.owner_;
        cs.erase(it);  // frees the component
        owner.transform_.MarkChanged();
    }
}

void World::DestroyImmediate(GameObject& object) {
    Scope scope(*this);
    DestroyNow(object);
}

void World::DestroyNow(GameObject& root) { DestroyNow(std::vector<GameObject*>{&root}); }

// Callbacks first for every tree, then one pass over the object and component lists, so
// destroying many objects at once (a frame's worth, or the whole world) stays linear.
void World::DestroyNow(const std::vector<GameObject*>& trees) {
    // A tree inside another tree of the list goes with it.
    std::unordered_set<const GameObject*> listed(trees.begin(), trees.end());
    std::vector<Handle> rootHandles;
    for (GameObject* r : trees) {
        bool inner = false;
        for (Transform* p = r->transform_.parent_; p && !inner; p = p->parent_)
            inner = listed.count(&p->gameObject()) > 0;
        if (!inner) rootHandles.push_back(r->handle());
    }
    std::vector<GameObject*> subtree;
    if (physics_) physics_->PairsMayHaveEnded();
    for (Handle h : rootHandles) {
        auto* root = static_cast<GameObject*>(registry_.Find(h));
        if (!root || root->destroyed_) continue;
        size_t first = subtree.size();
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            subtree.push_back(g);
            for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
        for (size_t i = first; i < subtree.size(); ++i) {
            subtree[i]->destroying_ = subtree[i]->destroyed_ = true;
            for (auto& c : subtree[i]->components_) Unlist(*c);
        }
        if (root->activeInHierarchy()) root->Deactivate();
        for (size_t i = first; i < subtree.size(); ++i)
            for (auto& c : subtree[i]->components_) {
                routines_->StopAll(*c);
                if (c->awoken_) c->OnDestroy();
            }
    }
    std::unordered_set<const GameObject*> deadObjects(subtree.begin(), subtree.end());
    std::unordered_set<const Component*> dead;
    for (GameObject* g : subtree)
        for (auto& c : g->components_) dead.insert(c.get());
    for (GameObject* g : subtree) {
        Transform* parent = g->transform_.parent_;
        if (parent && !deadObjects.count(&parent->gameObject())) g->transform_.Detach();
    }
    roots_.erase(
        std::remove_if(roots_.begin(), roots_.end(), [&](GameObject* g) { return deadObjects.count(g) > 0; }),
        roots_.end());
    for (const Component* c : dead) components_[c->slot_] = nullptr;
    deadComponents_ += dead.size();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](auto& o) { return deadObjects.count(o.get()) > 0; }),
                   objects_.end());
}

void World::Flush() {
    Scope scope(*this);
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Handle h : comps)
            if (auto* c = static_cast<Component*>(registry_.Find(h))) DestroyNow(*c);
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        std::vector<GameObject*> trees;
        for (Handle h : objs)
            if (auto* g = static_cast<GameObject*>(registry_.Find(h))) trees.push_back(g);
        if (!trees.empty()) DestroyNow(trees);
    }
    if (deadComponents_ == 0) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = static_cast<uint32_t>(i);
    deadComponents_ = 0;
}

GameObject* World::Find(std::string_view name) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Skips the whole subtree, as its children are not pushed. Testing activeSelf_ is
        // therefore enough: all ancestors of a visited object passed the same test.
        if (!g->activeSelf_) continue;
        if (g->name == name) return g;
        for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    return nullptr;
}

GameObject* World::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    // Without a slash the count is npos and head is the whole path. "World/Hive0" gives "World"
    // here and "Hive0" for the search below.
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name != head) continue;
        if (slash == std::string_view::npos) return r;
        // Roots may share a name, so a miss under one goes on to the next.
        if (Transform* t = r->transform_.Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Same walk as Find, but it continues below a match. The result is empty when nothing matches.
std::vector<GameObject*> World::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeSelf_) continue;
        if (g->tag == tag) out.push_back(g);
        for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    return out;
}

// Hooks of one phase run in the order they were added.
void World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.emplace_back(phase, std::move(hook));
}

void World::RunHooks(FramePhase phase) {
    // By index: a hook may add hooks, and one of this phase runs in this pass.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].first == phase) hooks_[i].second();
}

void World::Step(float dt) {
    // The frame's callbacks, and the facades they read, act on this world.
    Scope scope(*this);
    inFrame_ = true;
    float& deltaTime = Time::deltaTime.in(locals_);
    int& frameCount = Time::frameCount.in(locals_);
    if (!(dt >= 0)) dt = 0;
    dt = std::min(dt, Time::maximumDeltaTime.in(locals_));
    Time::unscaledDeltaTime.in(locals_) = dt;
    deltaTime = dt * Time::timeScale.in(locals_);
    // A scale that is not a number (or infinite over a zero frame) stops game time rather than
    // turning every clock into NaN.
    if (std::isnan(deltaTime)) deltaTime = 0;
    Time::time.in(locals_) += deltaTime;
    Time::unscaledTime.in(locals_) += dt;
    Time::realtimeSinceStartup.in(locals_) += dt;
    frameCount += 1;
    routines_->AdvanceClocks(deltaTime, dt, frameCount);

    // 1. Input, then pointer routing to widgets.
    RunHooks(FramePhase::BeforeInput);
    ui_->RoutePointer(Input::Apply(locals_, input_));
    RunHooks(FramePhase::AfterInput);
    // 2. Physics at its fixed step of scaled time.
    physics_->Step(deltaTime);
    // 3. Start, 4. Update: components created later in the frame wait for the next one.
    // Each pass visits its list in creation order and checks each component as it comes to it.
    const uint64_t limit = nextOrder_;
    starts_.Visit(limit, [&](Component& c) {
        if (!c.started_ && c.awoken_ && !c.destroying_ && c.isActiveAndEnabled()) {
            c.started_ = true;
            Relist(c);
            c.Start();
        }
    });
    updates_.Visit(limit, [](Component& c) {
        if (c.started_ && !c.destroying_ && c.isActiveAndEnabled()) c.Update();
    });
    // 5. Routines, 6. tweens.
    routines_->Step();
    tweens_->Step(deltaTime, dt);
    // 7. LateUpdate.
    lateUpdates_.Visit(limit, [](Component& c) {
        if (c.started_ && !c.destroying_ && c.isActiveAndEnabled()) c.LateUpdate();
    });
    // 8. Destruction, then rendering and other end-of-frame hooks.
    Flush();
    RunHooks(FramePhase::EndOfFrame);
    inFrame_ = false;
}

void World::ApplicationPause(bool paused) {
    Scope scope(*this);
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::ApplicationFocus(bool focused) {
    Scope scope(*this);
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
}

// ---- Copying object trees ----

namespace {

// Holds pointers to the source's fields in the order Reflect visits them. CopyInto pairs them by
// position, not by name, so source and copy must visit the same sequence.
struct Collect final : Fields {
    std::vector<FieldValue> values;
    std::vector<ListAccess*> lists;  // parallel: null for plain values
    std::vector<std::unique_ptr<ListAccess>> keep;
    void Visit(const char*, FieldValue v) override {
        values.push_back(v);
        lists.push_back(nullptr);
    }
    void VisitList(const char*, ListAccess& l) override;
};

// VectorAccess lives on the caller's stack; lists are copied while it is alive.
struct CopyInto final : Fields {
    Collect& source;
    const std::unordered_map<Object*, Object*>& map;
    const Registry& registry;  // the copying world's
    size_t index = 0;
    CopyInto(Collect& s, const std::unordered_map<Object*, Object*>& m, const Registry& r)
        : source(s), map(m), registry(r) {}

    void Assign(FieldValue from, FieldValue to) {
        std::visit(
            [&](auto* src) {
                using P = decltype(src);
                auto** dst = std::get_if<P>(&to);
                if (!dst) return;
                if constexpr (std::is_same_v<P, RefBase*>) {
                    Object* target = registry.Find(src->handle());
                    auto it = map.find(target);
                    (*dst)->Assign(it != map.end() ? it->second : target);
                } else {
                    **dst = *src;
                }
            },
            from);
    }
    void Visit(const char*, FieldValue v) override {
        if (index < source.values.size()) Assign(source.values[index], v);
        ++index;
    }
    void VisitList(const char*, ListAccess& l) override {
        if (index < source.lists.size() && source.lists[index]) {
            ListAccess& s = *source.lists[index];
            l.resize(s.size());
            for (size_t i = 0; i < s.size(); ++i) Assign(s.at(i), l.at(i));
        }
        ++index;
    }
};

// Snapshot of a list's element pointers (the live VectorAccess ends with Reflect's scope).
struct ListSnapshot final : ListAccess {
    // These still point at the source's own elements, so the source list must not be resized
    // before CopyInto has read them.
    std::vector<FieldValue> items;
    size_t size() const override { return items.size(); }
    void resize(size_t) override {}
    FieldValue at(size_t i) override { return items[i]; }
};

void Collect::VisitList(const char*, ListAccess& l) {
    auto snap = std::make_unique<ListSnapshot>();
    for (size_t i = 0; i < l.size(); ++i) snap->items.push_back(l.at(i));
    // A placeholder that keeps values and lists the same length, so one index serves both.
    values.push_back(static_cast<bool*>(nullptr));
    lists.push_back(snap.get());
    keep.push_back(std::move(snap));
}

}  // namespace

GameObject& World::Instantiate(GameObject& original, Transform* parent, bool keepWorld) {
    Scope scope(*this);
    SuspendLifecycle();
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::function<GameObject&(GameObject&, Transform*)> copy = [&](GameObject& src,
                                                                   Transform* p) -> GameObject& {
        GameObject& dst = CreateObject(src.name, p);
        dst.tag = src.tag;
        dst.layer = src.layer;
        dst.activeSelf_ = src.activeSelf_;
        dst.RefreshActive();
        dst.transform_.SetLocalPosition(src.transform_.localPosition);
        dst.transform_.SetLocalRotation(src.transform_.localRotation);
        dst.transform_.SetLocalScale(src.transform_.localScale);
        map[&src] = &dst;
        for (auto& c : src.components_) {
            std::unique_ptr<Component> made = ComponentTypes::Create(ComponentTypes::NameOf(*c));
            if (!made) {
                Log::Error("Instantiate: component type " + ComponentTypes::NameOf(*c) +
                           " is not registered");
                continue;
            }
            made->enabled_ = c->enabled_;
            Component* m = made.get();
            dst.Attach(std::move(made));
            map[c.get()] = m;
            pairs.emplace_back(c.get(), m);
        }
        for (Transform& child : src.transform_.children()) copy(child.gameObject(), &dst.transform_);
        return dst;
    };
    GameObject& clone = copy(original, nullptr);
    for (auto [src, dst] : pairs) {
        Collect values;
        src->Reflect(values);
        CopyInto into(values, map, registry_);
        dst->Reflect(into);
    }
    clone.transform_.MarkChanged();  // the copied fields were written past the setters
    if (parent) {
        clone.transform_.SetParent(parent, false);
        if (keepWorld) {
            clone.transform_.SetPosition(original.transform_.position());
            clone.transform_.SetRotation(original.transform_.rotation());
        }
    }
    ResumeLifecycle();
    return clone;
}

}  // namespace engine
