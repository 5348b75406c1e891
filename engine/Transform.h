// Position, rotation and scale of a game object, relative to its parent, and its ordered children.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Collider;
class GameObject;

enum class Space { Self, World };

class Transform {
public:
    // Position, rotation and scale relative to the parent, read here and written through the
    // setters, so that the world matrix is rebuilt only after a change up its chain.
    const Vector3& localPosition = localPosition_;
    const Quaternion& localRotation = localRotation_;
    const Vector3& localScale = localScale_;
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);

    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    Transform& root();
    // Reparents; with keepWorld the world position, rotation and scale stay as they were.
    // The transform becomes the parent's last child; the same parent again changes nothing.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;

    // Children in order; iterating yields Transform&.
    class Children {
    public:
        using Inner = std::vector<Transform*>::const_iterator;
        struct Iterator {
            Inner it;
            Transform& operator*() const { return **it; }
            Iterator& operator++() {
                ++it;
                return *this;
            }
            bool operator!=(const Iterator& o) const { return it != o.it; }
            bool operator==(const Iterator& o) const { return it == o.it; }
        };
        explicit Children(const std::vector<Transform*>& v) : v_(&v) {}
        Iterator begin() const { return {v_->begin()}; }
        Iterator end() const { return {v_->end()}; }
        size_t size() const { return v_->size(); }

    private:
        const std::vector<Transform*>* v_;
    };
    // A copy of the child list, so the loop body may reparent or destroy children.
    Children children() const { return Children(children_); }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
    int GetSiblingIndex() const;
    // GetSiblingIndex() == index, without searching the siblings when there is a parent.
    bool IsSiblingAt(int index) const {
        if (!parent_) return GetSiblingIndex() == index;
        return index >= 0 && static_cast<size_t>(index) < parent_->children_.size() &&
               parent_->children_[static_cast<size_t>(index)] == this;
    }
    void SetSiblingIndex(int index);
    // Finds a descendant by a path of names separated by '/', e.g. "Body/Wing".
    Transform* Find(std::string_view path) const;

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(Vector3 e) { SetRotation(EulerToQuaternion(e)); }
    Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation_); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(EulerToQuaternion(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    void SetForward(Vector3 direction);
    void LookAt(Vector3 worldPoint);

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);

    glm::mat4 localToWorldMatrix() const;
    // Changes whenever the world matrix does (any local value up the chain, or the chain itself),
    // and whenever MarkChanged was called up the chain; what is derived from the world placement
    // and the chain may be kept while it stays the same.
    uint64_t worldStamp() const {
        if (!(cache_.kept & kMatrix)) WorldMatrix();
        return cache_.stamp;
    }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Renews the world stamp of this transform and its subtree, for what is kept by that stamp
    // and reads more of the chain than the local values (an interface rectangle, a canvas, the
    // components of an object). The world values stay the same.
    void MarkChanged() { Invalidate(); }

private:
    friend class GameObject;
    friend class Physics;
    friend class World;
    void Detach();
    // Drops the kept world values of this transform and of its subtree. A transform with
    // nothing kept has nothing kept below it either, so the walk stops at the first such one.
    void Invalidate();
    // The world matrix, kept until a local value up the chain or the chain itself changes (a
    // setter given the bits already held changes nothing). World position and rotation are kept
    // the same way, each computed as it would be afresh.
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& InverseWorldMatrix() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // What is kept of the world values; a transform with anything kept has its whole chain up
    // with something kept, so a change that meets a transform with nothing kept may stop there.
    enum Kept : uint8_t { kMatrix = 1, kPosition = 2, kRotation = 4, kInverse = 8 };
    struct WorldCache {
        uint8_t kept = 0;
        uint64_t stamp = 0;  // unique to this build of the matrix
        glm::mat4 matrix{1};
        glm::mat4 inverse{1};  // of the matrix, for placing children by world values
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
    };
    mutable WorldCache cache_;
    // Colliders registered with physics on this transform, told when its world placement changes
    // (linked through Collider::nextOnTransform_).
    Collider* colliders_ = nullptr;
};

template <>
struct RefTraits<Transform> {
    static Object* ToObject(Transform* t);
    static Transform* FromObject(Object* o);
    static bool Accepts(Object* o);
};

// The child at index of t, or nullptr when t is null or has no child there.
inline Transform* ChildOf(Transform* t, int index) {
    return t && index >= 0 && index < t->childCount() ? &t->GetChild(index) : nullptr;
}

}  // namespace engine
