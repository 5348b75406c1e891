// Fixed physics steps: rigid-body motion, trigger pairs and their reports, ray and overlap queries.
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

namespace {

bool InMask(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

// Destroyed colliders count as gone from the moment Destroy is called.
bool Gone(const Collider& c) { return c.destroying() || c.gameObject().destroying(); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// ---- Registration ----

void Physics::Add(Collider& c) {
    if (c.serial_ != 0) return;
    c.physics_ = this;
    c.serial_ = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    c.slot_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(&c);
    slots_.emplace_back();
    broadPhase_.Add(c.slot_);
}

void Physics::Remove(Collider& c) {
    if (c.physics_ != this || c.serial_ == 0) return;
    uint32_t slot = c.slot_;
    uint32_t last = static_cast<uint32_t>(colliders_.size() - 1);
    colliders_[slot] = colliders_[last];
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
    slots_[slot] = slots_[last];
    slots_.pop_back();
    broadPhase_.Remove(slot, last);
    // Its pairs end silently: no exit report.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [&](const Pair& p) { return p.first == &c || p.second == &c; }),
                 pairs_.end());
    c.serial_ = 0;
    c.physics_ = nullptr;
    PairsMayHaveEnded();
}

void Physics::Add(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    b.slot_ = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back(&b);
}

void Physics::Remove(Rigidbody& b) {
    if (b.physics_ != this) return;
    bodies_[b.slot_] = bodies_.back();
    bodies_[b.slot_]->slot_ = b.slot_;
    bodies_.pop_back();
    b.physics_ = nullptr;
}

// ---- Stepping ----

void Physics::Step(float scaledDt) {
    const float fixed = Time::fixedDeltaTime.in(world_.locals());
    // A frame owes at most the maximum frame time, whatever the time scale: the rest is dropped,
    // so a huge scale runs a bounded number of steps instead of never catching up.
    scaledDt = std::min(scaledDt, Time::maximumDeltaTime.in(world_.locals()));
    if (!(scaledDt > 0) || !(fixed > 0)) return;
    owed_ += scaledDt;
    // Frame times that add up to a whole step in float arithmetic still take it.
    constexpr double kSlack = 1e-6;
    while (owed_ + kSlack >= fixed) {
        owed_ -= fixed;
        FixedStep(fixed);
    }
}

void Physics::FixedStep(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Advance(dt);

    FindPairs();
    // Both lists are sorted by key: a merge tells entered, stayed and exited pairs apart.
    events_.clear();
    auto add = [&](Report r, const Pair& p) {
        // The pair's colliders are registered, so alive: only a destruction under way can end it.
        events_.push_back({r, p.first, p.second, p.first->handle(), p.second->handle(), p.first->serial_,
                           p.second->serial_, epoch_, !Gone(*p.first) && !Gone(*p.second)});
    };
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
            add(Report::Exit, pairs_[i++]);
        } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
            add(Report::Enter, current_[j++]);
        } else {
            add(Report::Stay, current_[j++]);
            ++i;
        }
    }
    pairs_.swap(current_);
    Deliver();
}

void Physics::FindPairs() {
    const uint32_t n = static_cast<uint32_t>(colliders_.size());
    size_t changed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Collider& c = *colliders_[i];
        SlotState& slot = slots_[i];
        const Shape& kept = c.KeptWorldShape();
        Facts facts{&c.gameObject(), c.serial_, c.isTrigger};
        // A collider whose shape was not rebuilt since the last step stands as it did.
        if (!slot.fresh && c.shapeCache_.builds == slot.builds && facts == slot.facts) {
            slot.changed = false;
            continue;
        }
        slot.builds = c.shapeCache_.builds;
        Shape shape = kept;
        if (!Finite(shape.min) || !Finite(shape.max)) {
            // A broken transform must not upset the grid; such a shape meets nothing.
            shape.min = Vector3(kInfinity);
            shape.max = Vector3(-kInfinity);
        }
        slot.changed = slot.fresh || !(shape == slot.shape) || !(facts == slot.facts);
        slot.fresh = false;
        if (!slot.changed) continue;
        slot.shape = shape;
        slot.facts = facts;
        ++changed;
    }
    current_.clear();
    auto consider = [&](uint32_t i, uint32_t j) {
        const SlotState& a = slots_[i];
        const SlotState& b = slots_[j];
        if ((!a.facts.trigger && !b.facts.trigger) || a.facts.object == b.facts.object) return;
        if (!a.shape.Overlaps(b.shape)) return;
        if (a.facts.serial < b.facts.serial)
            current_.push_back(
                {(uint64_t{a.facts.serial} << 32) | b.facts.serial, colliders_[i], colliders_[j]});
        else
            current_.push_back(
                {(uint64_t{b.facts.serial} << 32) | a.facts.serial, colliders_[j], colliders_[i]});
    };
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };

    if (broadPhase_.NeedsRebuild(changed)) {
        // Much has changed: file everything afresh and pair everything.
        bounds_.resize(n);
        for (uint32_t i = 0; i < n; ++i) bounds_[i] = {slots_[i].shape.min, slots_[i].shape.max};
        broadPhase_.Rebuild(bounds_);
        broadPhase_.AllPairs(candidates_);
        for (auto [i, j] : candidates_) consider(i, j);
        std::sort(current_.begin(), current_.end(), byKey);
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (slots_[i].changed) broadPhase_.Update(i, {slots_[i].shape.min, slots_[i].shape.max});

    // A pair of colliders that both stand as they were still overlaps as it did.
    for (const Pair& p : pairs_)
        if (!slots_[p.first->slot_].changed && !slots_[p.second->slot_].changed) current_.push_back(p);
    const size_t kept = current_.size();
    for (uint32_t i = 0; i < n; ++i) {
        const SlotState& a = slots_[i];
        if (!a.changed) continue;
        broadPhase_.Query(i, found_);
        for (uint32_t j : found_)
            if (!slots_[j].changed || j > i) consider(i, j);  // a changed j < i found this pair already
    }
    // The kept pairs are in key order already; sort the new ones and merge.
    auto middle = current_.begin() + static_cast<std::ptrdiff_t>(kept);
    std::sort(middle, current_.end(), byKey);
    merged_.resize(current_.size());
    std::merge(current_.begin(), middle, middle, current_.end(), merged_.begin(), byKey);
    current_.swap(merged_);
}

bool Physics::StillPaired(const Event& e) const {
    // Nothing that could end a pair happened since the event was made.
    if (e.epoch == epoch_) return e.paired;
    // Handles first: a collider destroyed by an earlier report must not be touched.
    const Registry& registry = world_.registry();
    if (registry.Find(e.firstHandle) != static_cast<Object*>(e.first) ||
        registry.Find(e.secondHandle) != static_cast<Object*>(e.second))
        return false;
    return e.first->serial_ == e.firstSerial && e.second->serial_ == e.secondSerial && !Gone(*e.first) &&
           !Gone(*e.second);
}

void Physics::Send(Report report, Component& to, Collider& other) {
    switch (report) {
        case Report::Enter:
            to.OnTriggerEnter(other);
            break;
        case Report::Stay:
            to.OnTriggerStay(other);
            break;
        case Report::Exit:
            to.OnTriggerExit(other);
            break;
    }
}

bool Physics::DeliverSide(const Event& e, int side) const {
    // Checked again after each report sent, since a report may change anything; components that
    // do not listen are passed over without one.
    bool checked = false;
    for (size_t c = 0;; ++c) {
        if (!checked && !StillPaired(e)) return false;
        checked = true;
        Collider& self = side == 0 ? *e.first : *e.second;
        Collider& other = side == 0 ? *e.second : *e.first;
        if (self.gameObject().triggerListeners_ == 0) return true;
        const auto& components = self.gameObject().components();
        if (c >= components.size()) return true;
        Component& to = *components[c];
        if (!(to.frameCallbacks_ & Component::kTriggers) || to.destroying()) continue;
        Send(e.report, to, other);
        checked = false;
    }
}

void Physics::Deliver() {
    if (events_.empty()) return;
    // Code run by a physics step sees the fixed step as its frame time.
    float& deltaTime = Time::deltaTime.in(world_.locals());
    const float frameDelta = deltaTime;
    deltaTime = Time::fixedDeltaTime.in(world_.locals());
    // Reports may hide, destroy or move objects: each one is checked again just before it goes out.
    for (size_t k = 0; k < events_.size(); ++k) {
        const Event& e = events_[k];
        // While nothing could have ended a pair both colliders are alive, and a pair of objects
        // with no listener between them has nobody to tell.
        if (e.epoch == epoch_ && e.first->gameObject().triggerListeners_ == 0 &&
            e.second->gameObject().triggerListeners_ == 0)
            continue;
        if (DeliverSide(e, 0)) DeliverSide(e, 1);
    }
    deltaTime = frameDelta;
}

// ---- Queries ----

bool Physics::CastRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) const {
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance >= 0) || !Finite(origin)) return false;
    Vector3 dir = direction / length;
    Collider* best = nullptr;
    float bestDistance = maxDistance;
    Vector3 bestNormal(0);
    for (Collider* c : colliders_) {
        if (!InMask(c->gameObject().layer, layerMask) || Gone(*c)) continue;
        float d;
        Vector3 normal;
        if (!c->WorldShape().Cast(origin, dir, bestDistance, d, normal)) continue;
        // Equal distances go to the collider that joined first, whatever the slot order.
        if (best && d == bestDistance && c->serial_ > best->serial_) continue;
        best = c;
        bestDistance = d;
        bestNormal = normal;
    }
    if (!best) return false;
    hit.collider = best;
    hit.distance = bestDistance;
    hit.point = origin + dir * bestDistance;
    hit.normal = bestNormal;
    return true;
}

std::vector<Collider*> Physics::Overlapping(const Shape& shape, int layerMask) const {
    std::vector<Collider*> out;
    for (Collider* c : colliders_)
        if (InMask(c->gameObject().layer, layerMask) && !Gone(*c) && c->WorldShape().Overlaps(shape))
            out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
    return out;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return World::HasCurrent() &&
           World::Current().physics().CastRay(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    if (!World::HasCurrent()) return {};
    return World::Current().physics().Overlapping(Shape::Sphere(center, radius), layerMask);
}

}  // namespace engine
