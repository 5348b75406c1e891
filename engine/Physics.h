// Colliders, trigger reports at a fixed step of scaled time, and ray casts.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shape.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

class World;

// One per world (World::physics()). Each fixed step moves the rigid bodies by their velocity,
// then finds the overlapping pairs of colliders on different objects where at least one is a
// trigger, and reports OnTriggerEnter on the first step a pair overlaps, OnTriggerStay on every
// later one and OnTriggerExit on the first step it no longer does, to every component of both
// objects, disabled ones included. Reports go pair by pair in the order the colliders joined,
// the earlier collider's object first. A collider that is hidden, disabled or destroyed (from
// the moment Destroy is called) drops its pairs without an exit report; a report whose pair an
// earlier report of the same step dropped is not sent. During the reports Time::deltaTime reads
// the fixed step. Touching counts as overlapping.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Steps with the clocks of world and finds colliders in its registry.
    explicit Physics(World& world) : world_(world) {}
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Runs as many fixed steps (Time::fixedDeltaTime) as the scaled time owes, zero or several
    // (none while the time scale is 0). A frame owes at most Time::maximumDeltaTime; scaled time
    // beyond it is dropped, not carried.
    void Step(float scaledDt);

    // Nearest collider on a layer in layerMask that the ray enters within maxDistance; triggers
    // count, and a collider the origin lies inside is not hit. Shapes are taken as the transforms
    // stand at the call. hit is left alone when nothing is hit. Acts on the current world.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = ~0);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int layerMask = ~0);
    // Colliders on a layer in layerMask that overlap the sphere, triggers included, in the order
    // they joined. Acts on the current world.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = ~0);

    // The same queries on this world.
    bool CastRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) const;
    std::vector<Collider*> Overlapping(const Shape& shape, int layerMask) const;

    size_t colliderCount() const { return colliders_.size(); }
    // Pairs that overlapped at the last step.
    size_t pairCount() const { return pairs_.size(); }

private:
    friend class Collider;
    friend class GameObject;
    friend class Rigidbody;
    friend class World;
    // Something may have ended pairs found this step: a collider left, or an object or a
    // component was marked for destruction or destroyed.
    void PairsMayHaveEnded() { ++epoch_; }
    // An object gained a component that listens for trigger reports.
    void ListenersChanged() { ++listenersStamp_; }
    void Add(Collider& c);
    void Remove(Collider& c);
    // The collider's shape or facts may have changed: it is looked at in the next step.
    void Moved(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);

    enum class Report : uint8_t { Enter, Stay, Exit };
    // A pair of colliders that overlaps, keyed by their serials (lower first), with their handles
    // as they were when it was found: a report checks them once something may have ended it.
    struct Pair {
        uint64_t key;
        Collider* first;
        Collider* second;
        const GameObject* firstObject;  // the colliders' objects, read without a hop
        const GameObject* secondObject;
        Handle firstHandle, secondHandle;
        Report report;  // what this step reports for it: Enter or Stay
        uint32_t firstSerial() const { return static_cast<uint32_t>(key >> 32); }
        uint32_t secondSerial() const { return static_cast<uint32_t>(key); }
    };
    void FixedStep(float dt);
    // Brings the slots up to date and, if any collider changed, files the pairs found into
    // current_; false when every collider stands as it did, so pairs_ holds.
    bool FindPairs();
    // Tells the pairs of pairs_ (last step) and current_ (this step) apart into entered, stayed
    // and exited (exits_), and makes current_ the pairs.
    void MergePairs();
    void Deliver();
    // The reports of one pair: none when nobody listens on either object.
    void DeliverPair(const Pair& p, Report report);
    // Reports of pairs_ from index i on, each pair checked for listeners as it comes.
    void DeliverFrom(size_t i);
    // The pairs of pairs_ that a listener hears, kept while pairs_ and the listeners stay.
    const std::vector<uint32_t>& HeardPairs();
    // Sends report for p, found standing in this delivery, to every listening component of one
    // side's object, checking before each (but the first when checked) that the pair still
    // stands; false once it is gone.
    bool DeliverSide(const Pair& p, Report report, int side, bool checked) const;
    bool StillPaired(const Pair& p) const;
    static void Send(Report report, Component& to, Collider& other);

    // Per collider slot, kept from step to step: the shape and facts of the last step, so that
    // only colliders that changed are paired afresh.
    struct SlotState {
        const Transform* transform = nullptr;
        // Stamps of the transform and the collider fields the shape was taken at; 0 while fresh.
        uint64_t worldStamp = 0;
        uint64_t fieldStamp = 0;
        bool fresh = true;     // joined since the last step
        bool moving = true;    // listed in moving_
        bool changed = false;  // during FindPairs: its shape or facts changed this step
        bool trigger = false;
        uint32_t serial = 0;
        const GameObject* object = nullptr;
        Shape shape;
    };

    World& world_;
    std::vector<Collider*> colliders_;  // registered, indexed by Collider::slot_
    std::vector<SlotState> slots_;      // parallel to colliders_
    // Slots whose collider may have changed since the last step (moved, changed a field or
    // joined): the moving set. The others stand as they did and are not looked at.
    std::vector<uint32_t> moving_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> pairs_;  // sorted by key
    BroadPhase broadPhase_;
    double owed_ = 0;  // scaled seconds not yet stepped
    uint32_t nextSerial_ = 1;
    uint64_t epoch_ = 0;
    // While reports go out: epoch_ when they were found, and the colliders that left meanwhile,
    // whose pairs are dropped once the reports are done.
    bool delivering_ = false;
    uint64_t foundEpoch_ = 0;
    std::vector<const Collider*> leftDuringDelivery_;
    bool anyEntered_ = false;  // some pair of pairs_ reports Enter
    uint64_t listenersStamp_ = 0;
    // Indices in pairs_ of the pairs with a listener on either object, as they were at
    // heardStamp_ (listeners that left since then only make it a few too many); out of date
    // once pairs_ changes.
    std::vector<uint32_t> heard_;
    uint64_t heardStamp_ = 0;
    bool heardKept_ = false;
    // Scratch kept between steps so a steady step allocates nothing.
    std::vector<BroadPhase::Bounds> bounds_;
    std::vector<uint32_t> found_;
    std::vector<uint32_t> changedSlots_;
    std::vector<std::pair<uint32_t, uint32_t>> candidates_;
    std::vector<Pair> current_;
    std::vector<Pair> merged_;
    std::vector<Pair> exits_;  // pairs that ended this step, sorted by key
};

}  // namespace engine
