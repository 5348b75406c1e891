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
    SlotState& slot = slots_.emplace_back();
    slot.transform = &c.transform();
    slot.object = &c.gameObject();
    slot.serial = c.serial_;
    moving_.push_back(c.slot_);
    Transform& t = c.transform();
    c.nextOnTransform_ = t.colliders_;
    t.colliders_ = &c;
    broadPhase_.Add(c.slot_);
}

void Physics::Moved(Collider& c) {
    SlotState& slot = slots_[c.slot_];
    if (slot.moving) return;
    slot.moving = true;
    moving_.push_back(c.slot_);
}

void Physics::Remove(Collider& c) {
    if (c.physics_ != this || c.serial_ == 0) return;
    uint32_t slot = c.slot_;
    uint32_t last = static_cast<uint32_t>(colliders_.size() - 1);
    for (Collider** link = &c.transform().colliders_; *link; link = &(*link)->nextOnTransform_)
        if (*link == &c) {
            *link = c.nextOnTransform_;
            break;
        }
    c.nextOnTransform_ = nullptr;
    // The moving set names slots: the last one takes the freed index.
    if (slots_[slot].moving) std::erase(moving_, slot);
    if (last != slot && slots_[last].moving) *std::find(moving_.begin(), moving_.end(), last) = slot;
    colliders_[slot] = colliders_[last];
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
    slots_[slot] = slots_[last];
    slots_.pop_back();
    broadPhase_.Remove(slot, last);
    // Its pairs end silently: no exit report. While reports go out, which walk the pairs, they
    // are dropped once the reports are done.
    if (delivering_) {
        leftDuringDelivery_.push_back(&c);
    } else {
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                    [&](const Pair& p) { return p.first == &c || p.second == &c; }),
                     pairs_.end());
        heardKept_ = false;
    }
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

    exits_.clear();
    if (FindPairs()) {
        MergePairs();
    } else if (anyEntered_) {
        // Nothing changed: every pair of the last step stays.
        for (Pair& p : pairs_) p.report = Report::Stay;
        anyEntered_ = false;
    }
    Deliver();
}

void Physics::MergePairs() {
    // Both lists are sorted by key: a merge tells entered, stayed and exited pairs apart.
    anyEntered_ = false;
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
            exits_.push_back(pairs_[i++]);
        } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
            current_[j++].report = Report::Enter;
            anyEntered_ = true;
        } else {
            current_[j++].report = Report::Stay;
            ++i;
        }
    }
    pairs_.swap(current_);
    heardKept_ = false;
}

bool Physics::FindPairs() {
    const uint32_t n = static_cast<uint32_t>(colliders_.size());
    changedSlots_.clear();
    // Only the moving set can have changed; the slots are taken in order, as a full pass would.
    std::sort(moving_.begin(), moving_.end());
    for (uint32_t i : moving_) {
        SlotState& slot = slots_[i];
        const Collider& c = *colliders_[i];
        slot.moving = false;
        // A collider whose transform chain and fields stand as they did keeps its shape.
        if (slot.transform->worldStamp() == slot.worldStamp && c.fieldStamp_ == slot.fieldStamp) continue;
        Shape shape = c.KeptWorldShape();
        slot.worldStamp = c.shapeCache_.worldStamp;
        slot.fieldStamp = c.fieldStamp_;
        if (!Finite(shape.min) || !Finite(shape.max)) {
            // A broken transform must not upset the grid; such a shape meets nothing.
            shape.min = Vector3(kInfinity);
            shape.max = Vector3(-kInfinity);
        }
        // Rebuilt to the same shape and kind, it still pairs as it did.
        if (!slot.fresh && shape == slot.shape && c.isTrigger_ == slot.trigger) continue;
        slot.fresh = false;
        slot.shape = shape;
        slot.trigger = c.isTrigger_;
        slot.changed = true;
        changedSlots_.push_back(i);
    }
    moving_.clear();
    if (changedSlots_.empty() && !broadPhase_.NeedsRebuild(0)) return false;

    current_.clear();
    auto consider = [&](uint32_t i, uint32_t j) {
        const SlotState& a = slots_[i];
        const SlotState& b = slots_[j];
        if ((!a.trigger && !b.trigger) || a.object == b.object) return;
        if (!a.shape.Overlaps(b.shape)) return;
        if (a.serial > b.serial) std::swap(i, j);
        Collider* first = colliders_[i];
        Collider* second = colliders_[j];
        current_.push_back({(uint64_t{first->serial_} << 32) | second->serial_, first, second,
                            &first->gameObject(), &second->gameObject(), first->handle(), second->handle(),
                            Report::Enter});
    };
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };

    if (broadPhase_.NeedsRebuild(changedSlots_.size())) {
        // Much has changed: file everything afresh and pair everything.
        bounds_.resize(n);
        for (uint32_t i = 0; i < n; ++i) bounds_[i] = {slots_[i].shape.min, slots_[i].shape.max};
        broadPhase_.Rebuild(bounds_);
        broadPhase_.AllPairs(candidates_);
        for (auto [i, j] : candidates_) consider(i, j);
        std::sort(current_.begin(), current_.end(), byKey);
    } else {
        for (uint32_t i : changedSlots_) broadPhase_.Update(i, {slots_[i].shape.min, slots_[i].shape.max});
        // A pair of colliders that both stand as they were still overlaps as it did.
        for (const Pair& p : pairs_)
            if (!slots_[p.first->slot_].changed && !slots_[p.second->slot_].changed) current_.push_back(p);
        const size_t kept = current_.size();
        for (uint32_t i : changedSlots_) {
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
    for (uint32_t i : changedSlots_) slots_[i].changed = false;
    return true;
}

bool Physics::StillPaired(const Pair& p) const {
    // While nothing that could end a pair happened since the pairs were found, both colliders are
    // registered, so alive: only a destruction under way ends it.
    if (epoch_ == foundEpoch_) return !Gone(*p.first) && !Gone(*p.second);
    // Handles first: a collider destroyed by an earlier report must not be touched.
    const Registry& registry = world_.registry();
    if (registry.Find(p.firstHandle) != static_cast<Object*>(p.first) ||
        registry.Find(p.secondHandle) != static_cast<Object*>(p.second))
        return false;
    return p.first->serial_ == p.firstSerial() && p.second->serial_ == p.secondSerial() && !Gone(*p.first) &&
           !Gone(*p.second);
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

bool Physics::DeliverSide(const Pair& p, Report report, int side, bool checked) const {
    // Checked again after each report sent, since a report may change anything; components that
    // do not listen are passed over without one. Nothing is read through the pointers unchecked.
    const GameObject* object = side == 0 ? p.firstObject : p.secondObject;
    Collider* other = side == 0 ? p.second : p.first;
    for (size_t c = 0;; ++c) {
        // The pair was found standing at this epoch, and only a new one can end it.
        if (!checked && epoch_ != foundEpoch_ && !StillPaired(p)) return false;
        if (object->triggerListeners_ == 0) return true;
        // Only a report runs code, so the components up to the next listener can be passed over
        // in one go.
        const auto& components = object->components();
        auto hears = [](const Component& to) {
            return (to.frameCallbacks_ & Component::kTriggers) && !to.destroying();
        };
        while (c < components.size() && !hears(*components[c])) ++c;
        if (c >= components.size()) return true;
        Send(report, *components[c], *other);
        checked = false;
    }
}

void Physics::DeliverPair(const Pair& p, Report report) {
    // While nothing could have ended a pair both colliders are alive, and a pair of objects with
    // no listener between them has nobody to tell.
    if (epoch_ == foundEpoch_ && (p.firstObject->triggerListeners_ | p.secondObject->triggerListeners_) == 0)
        return;
    // A side that returns true has just found the pair standing, and a side nobody listens on
    // hears nothing, so either leaves the pair checked for the next.
    if (!StillPaired(p)) return;
    if (p.firstObject->triggerListeners_ != 0 && !DeliverSide(p, report, 0, true)) return;
    if (p.secondObject->triggerListeners_ != 0) DeliverSide(p, report, 1, true);
}

void Physics::DeliverFrom(size_t i) {
    // Pairs stay where they are while the reports go out.
    const Pair* p = pairs_.data() + i;
    const Pair* const end = pairs_.data() + pairs_.size();
    while (p != end) {
        if (epoch_ == foundEpoch_)
            while (p != end && (p->firstObject->triggerListeners_ | p->secondObject->triggerListeners_) == 0)
                ++p;
        if (p == end) break;
        DeliverPair(*p, p->report);
        ++p;
    }
}

const std::vector<uint32_t>& Physics::HeardPairs() {
    if (heardKept_ && heardStamp_ == listenersStamp_) return heard_;
    heard_.clear();
    for (uint32_t i = 0; i < pairs_.size(); ++i)
        if ((pairs_[i].firstObject->triggerListeners_ | pairs_[i].secondObject->triggerListeners_) != 0)
            heard_.push_back(i);
    heardStamp_ = listenersStamp_;
    heardKept_ = true;
    return heard_;
}

void Physics::Deliver() {
    if (pairs_.empty() && exits_.empty()) return;
    // Code run by a physics step sees the fixed step as its frame time.
    float& deltaTime = Time::deltaTime.in(world_.locals());
    const float frameDelta = deltaTime;
    deltaTime = Time::fixedDeltaTime.in(world_.locals());
    delivering_ = true;
    foundEpoch_ = epoch_;
    // Pair by pair in key order, the exits among them. Reports may hide, destroy or move
    // objects: each one is checked again just before it goes out.
    const size_t n = pairs_.size(), m = exits_.size();
    if (m == 0) {
        // Only the heard pairs have anybody to tell, until a report adds a listener somewhere:
        // from then on every later pair is looked at.
        const std::vector<uint32_t>& heard = HeardPairs();
        const uint64_t listeners = listenersStamp_;
        for (uint32_t i : heard) {
            DeliverPair(pairs_[i], pairs_[i].report);
            if (listenersStamp_ != listeners) {
                DeliverFrom(i + 1);
                break;
            }
        }
    } else {
        size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i == n || (j < m && exits_[j].key < pairs_[i].key)) {
                DeliverPair(exits_[j], Report::Exit);
                ++j;
            } else {
                DeliverPair(pairs_[i], pairs_[i].report);
                ++i;
            }
        }
    }
    delivering_ = false;
    if (!leftDuringDelivery_.empty()) {
        auto left = [&](const Collider* c) {
            return std::find(leftDuringDelivery_.begin(), leftDuringDelivery_.end(), c) !=
                   leftDuringDelivery_.end();
        };
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                    [&](const Pair& p) { return left(p.first) || left(p.second); }),
                     pairs_.end());
        leftDuringDelivery_.clear();
        heardKept_ = false;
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
