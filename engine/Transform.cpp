// Transform hierarchy and its derived world values.
#include "engine/Transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

// Stores placement relative to the parent and derives world values on demand by recursing up the
// parent chain. Nothing is cached, so a write to a local field shows at once in all descendants,
// and a world read costs more the deeper the transform sits. World setters convert their argument
// into the parent's space and store that. SetParent and Detach keep parent_ and the parent's
// children_ in step and tell the owning game object about the change. References to a transform go
// through its game object, which is the Object.
Object* RefTraits<Transform>::ToObject(Transform* t) { return &t->gameObject(); }
Transform* RefTraits<Transform>::FromObject(Object* o) { return &static_cast<GameObject*>(o)->transform(); }
bool RefTraits<Transform>::Accepts(Object* o) { return dynamic_cast<GameObject*>(o) != nullptr; }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse parenting a transform to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    Invalidate();
    owner_->RefreshActive();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;                   // same parent: place and sibling order stay
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    bool wasActive = owner_->activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    owner_->OnReparent(parent, true);
    Detach();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    Invalidate();
    owner_->RefreshActive();
    owner_->OnReparent(parent, false);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0});
    }
    owner_->ApplyHierarchyActivation(wasActive);
}

int Transform::GetSiblingIndex() const {
    // A root is in no children_ list, so its game object keeps the order.
    if (!parent_) return owner_->RootIndex();
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->SetRootIndex(index);
        return;
    }
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts positions after removal: in A, B, C, moving A to 2 gives B, C, A. Out of
    // range values go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Goes down one name per step, taking the first child that matches and never backtracking: with
// two children named Body, only the first is searched for Wing. An empty path gives this
// transform, a name without a match gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_->name == name) {
                next = c;
                break;
            }
        t = next;
    }
    return const_cast<Transform*>(t);
}

namespace {
std::atomic<uint64_t> nextStamp{1};
}  // namespace

void Transform::SetLocalPosition(Vector3 p) {
    if (AssignBits(localPosition_, p)) Invalidate();
}

void Transform::SetLocalRotation(Quaternion q) {
    if (AssignBits(localRotation_, q)) Invalidate();
}

void Transform::SetLocalScale(Vector3 s) {
    if (AssignBits(localScale_, s)) Invalidate();
}

void Transform::Invalidate() {
    if (cache_.kept == 0) return;
    cache_.kept = 0;
    // Told once: nothing is kept here until physics reads the placement again, so later changes
    // up the chain stop above.
    for (Collider* c = colliders_; c; c = c->nextOnTransform_) c->PlacementChanged();
    for (Transform* c : children_) c->Invalidate();
}

const glm::mat4& Transform::WorldMatrix() const {
    WorldCache& c = cache_;
    if (c.kept & kMatrix) return c.matrix;
    const glm::mat4* parentMatrix = parent_ ? &parent_->WorldMatrix() : nullptr;
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1), localScale_);
    c.matrix = parentMatrix ? *parentMatrix * m : m;
    c.kept |= kMatrix;
    c.stamp = nextStamp.fetch_add(1, std::memory_order_relaxed);
    return c.matrix;
}

const glm::mat4& Transform::InverseWorldMatrix() const {
    WorldCache& c = cache_;
    if (!(c.kept & kInverse)) {
        c.inverse = glm::inverse(WorldMatrix());
        c.kept |= kInverse;
    }
    return c.inverse;
}

glm::mat4 Transform::localToWorldMatrix() const { return WorldMatrix(); }

Vector3 Transform::position() const {
    if (!(cache_.kept & kPosition)) {
        cache_.position = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        cache_.kept |= kPosition;
    }
    return cache_.position;
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    if (!(cache_.kept & kRotation)) {
        cache_.rotation = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        cache_.kept |= kRotation;
    }
    return cache_.rotation;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(WorldMatrix() * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(InverseWorldMatrix() * glm::vec4(world, 1));
}

// Builds yaw and pitch with no roll: (1, 0, 0) gives yaw 90 and pitch 0, (0, 1, 0) gives pitch
// -90. A direction of almost no length keeps the rotation, which covers LookAt at its own
// position.
void Transform::SetForward(Vector3 d) {
    if (glm::length(d) < 1e-6f) return;
    d = glm::normalize(d);
    float yaw = std::atan2(d.x, d.z) * Rad2Deg;
    // Rounding can leave d.y just beyond 1, where asin would return NaN.
    float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * Rad2Deg;
    SetRotation(EulerToQuaternion({pitch, yaw, 0}));
}

void Transform::LookAt(Vector3 p) { SetForward(p - position()); }

void Transform::Translate(Vector3 d, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::Rotate(Vector3 e, Space space) {
    Quaternion q = EulerToQuaternion(e);
    if (space == Space::Self)
        SetLocalRotation(glm::normalize(localRotation_ * q));
    else
        SetRotation(glm::normalize(q * rotation()));
}

}  // namespace engine
