// The running scene: owns every game object, runs the frame in its fixed order, holds the services.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/RunList.h"
#include "engine/Services.h"
#include "engine/WorldLocal.h"

namespace engine {

class Component;
class Routines;
class TweenManager;
class Physics;
class UiSystem;

// Extension points of the frame for services outside the object model (dispatchers, renderers).
enum class FramePhase { BeforeInput, AfterInput, EndOfFrame };

class World {
public:
    explicit World(Services services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static facades (Time, Screen, Input, PlayerPrefs, the game's singletons, ...)
    // act on, on this thread: the last one created here or entered with a Scope that is still
    // alive. The world's own methods never go through it: they act on their world and make it
    // current while they run its components' callbacks.
    static World& Current();
    static bool HasCurrent();
    // The world id names, found from that world alone: it is the one current on this thread.
    // Null from any other world, where none is current, and once it is destroyed.
    static World* Of(WorldId id);

    // Makes a world current on this thread for the scope's life (a world runs on a thread of
    // its own, or a service's thread acts on its world's state); a world current already stays so.
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* world_ = nullptr;  // null when the world was current already
    };

    // The per-run values of this world (see WorldLocal).
    WorldLocals& locals() { return locals_; }
    Registry& registry() { return registry_; }
    WorldId id() const { return registry_.world(); }

    Services& services() { return services_; }
    // Input the front end reports for the next frame; it persists until changed.
    InputFrame& input() { return input_; }
    Routines& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    Physics& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }

    // A new active object, a root or the last child of parent.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Destruction happens at the end of the frame (or at once with Flush outside a frame).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // A copy of an object tree with its components and reflected fields; references that
    // point inside the copied tree are pointed at the copies.
    GameObject& Instantiate(GameObject& original, Transform* parent = nullptr, bool keepWorld = false);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // First object with this name, active ones only, searched depth first from the roots.
    GameObject* Find(std::string_view name) const;
    // Object at a path of names from the roots, e.g. "World/Hive0"; finds inactive ones too.
    GameObject* FindPath(std::string_view path) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;

    // While suspended, new components get no lifecycle callbacks; Resume runs them for every
    // object created meanwhile. The loader builds scenes this way.
    void SuspendLifecycle() { ++suspended_; }
    void ResumeLifecycle();
    bool lifecycleSuspended() const { return suspended_ > 0; }

    // One frame of dt real seconds, in the documented order.
    void Step(float dt);
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    // Runs the deferred destructions now.
    void Flush();
    // Destroys at once, with the disable and destroy callbacks; for loaders undoing their work.
    void DestroyImmediate(GameObject& object);
    void AddFrameHook(FramePhase phase, std::function<void()> hook);

    // Every component alive, in creation order (may hold nulls until the end of the frame).
    const std::vector<Component*>& components() const { return components_; }

private:
    friend class GameObject;
    friend class Component;
    void Register(Component& c);
    // Puts a component in or out of the start, update and late-update lists as its state says.
    void Relist(Component& c);
    void Unlist(Component& c);
    void RunLifecycle(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyNow(const std::vector<GameObject*>& trees);
    void DestroyNow(Component& component);
    void RunHooks(FramePhase phase);

    void Enter();
    void Leave();

    // Declared first: everything below may hold objects and per-run values.
    Registry registry_;
    WorldLocals locals_;
    Services services_;
    InputFrame input_;
    std::unique_ptr<Routines> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    // Awoken, enabled, active in the hierarchy, not destroying: not started yet, or with Update
    // or LateUpdate overridden.
    RunList starts_{1}, updates_{2}, lateUpdates_{4};
    size_t deadComponents_ = 0;  // null slots in components_, cleared at the end of the frame
    std::vector<Handle> pendingObjects_;
    std::vector<Handle> pendingComponents_;
    std::vector<Handle> suspendedObjects_;  // objects created while suspended
    // A deque, so a hook that adds hooks while it runs is not moved from under itself.
    std::deque<std::pair<FramePhase, std::function<void()>>> hooks_;
    uint64_t nextOrder_ = 0;
    int suspended_ = 0;
    bool inFrame_ = false;
};

}  // namespace engine
