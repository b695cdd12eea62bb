#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hideout {

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent.
class Transform final : public Component {
public:
    Transform();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const { return Fresh().worldPosition_; }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const { return Fresh().worldRotation_; }
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 lossyScale() const { return Fresh().lossyScale_; }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const { return Fresh().world_; }
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().Inverse() * d; }
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& offset, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angleDegrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default; the object's active state follows its new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Set whenever the pose of this transform is written; cleared by whoever watches it.
    bool hasChanged = true;

    // Changes whenever the world pose may have changed: a write to this transform or to any of
    // its parents, or a new parent. While it reads the same, nothing above or here was written.
    uint64_t worldVersion() const { return Fresh().version_; }

    // A transform that an engine service mirrors (as the physics world does its shapes') is
    // watched: any move of it, or of anything above it, and any change of its parent bumps
    // watchedMoves(). While that reads the same, no watched transform moved.
    void AddWatch() { ++watchers_; }
    void RemoveWatch() {
        if (watchers_ > 0) --watchers_;
    }
    static uint64_t watchedMoves();

private:
    friend class Engine;
    friend class GameObject;
    void Touch() {
        hasChanged = true;
        MarkMoved();
    }
    // Marks this transform and everything below it as moved. A transform that has not been read
    // since it last moved is skipped with its children: they were all marked then.
    void MarkMoved();
    // Brings the world pose up to date (its parents' first) after a move.
    void Refresh() const;
    const Transform& Fresh() const {
        if (moved_) Refresh();
        return *this;
    }
    void DetachFromParent();

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_;
    uint32_t watchers_ = 0;
    // The world pose, as of the last read after a move.
    mutable Matrix4x4 world_;
    mutable Matrix4x4 inverse_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldPosition_;
    mutable Vector3 lossyScale_;
    // Moved since the world pose was last brought up to date; implies the same for every child.
    mutable bool moved_ = true;
    mutable bool inverseStale_ = true;
};

} // namespace hideout
