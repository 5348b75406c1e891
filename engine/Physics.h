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
    friend class Rigidbody;
    friend class World;
    // Something may have ended pairs found this step: a collider left, or an object or a
    // component was marked for destruction or destroyed.
    void PairsMayHaveEnded() { ++epoch_; }
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);

    enum class Report { Enter, Stay, Exit };
    // A pair of colliders that overlapped at the last step, keyed by their serials (lower first).
    struct Pair {
        uint64_t key;
        Collider* first;
        Collider* second;
    };
    struct Event {
        Report report;
        Collider* first;
        Collider* second;
        Handle firstHandle, secondHandle;
        uint32_t firstSerial, secondSerial;
        uint64_t epoch;  // epoch_ when the event was made
        bool paired;     // whether it was still paired then
    };
    void FixedStep(float dt);
    void FindPairs();
    void Deliver();
    // Reports e to every component of one side's object; false once the pair is gone.
    bool DeliverSide(const Event& e, int side) const;
    bool StillPaired(const Event& e) const;
    static void Send(Report report, Component& to, Collider& other);

    // Per collider slot, kept from step to step: the shape and facts of the last step, so that
    // only colliders that changed are paired afresh.
    struct Facts {
        const GameObject* object;
        uint32_t serial;
        bool trigger;
        bool operator==(const Facts&) const = default;
    };
    struct SlotState {
        Shape shape;
        Facts facts{};
        uint32_t builds = 0;  // the collider's count of shape rebuilds when `shape` was taken
        bool fresh = true;    // joined since the last step
        bool changed = true;
    };

    World& world_;
    std::vector<Collider*> colliders_;  // registered, indexed by Collider::slot_
    std::vector<SlotState> slots_;      // parallel to colliders_
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> pairs_;  // sorted by key
    BroadPhase broadPhase_;
    double owed_ = 0;  // scaled seconds not yet stepped
    uint32_t nextSerial_ = 1;
    uint64_t epoch_ = 0;
    // Scratch kept between steps so a steady step allocates nothing.
    std::vector<BroadPhase::Bounds> bounds_;
    std::vector<uint32_t> found_;
    std::vector<std::pair<uint32_t, uint32_t>> candidates_;
    std::vector<Pair> current_;
    std::vector<Pair> merged_;
    std::vector<Event> events_;
};

}  // namespace engine
