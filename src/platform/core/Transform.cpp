/*
 * Keeps each transform's local pose as the stored truth and works out the world pose lazily. A
 * write marks the transform and its subtree as moved through MarkMoved, and the next world read
 * goes through Fresh, which calls Refresh to rebuild the cached values from the parent chain.
 * World-space setters convert their argument into the parent's space and store a local value.
 * Changes to the hierarchy also report to GameObject and the engine.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hideout {

namespace {
// Shared by every transform so that a version is never handed out twice.
uint64_t lastVersion = 0;
// Steps once for each watched transform that gets marked, so moving an unwatched parent with three
// watched children, all read since their last move, adds 3.
uint64_t watchedMoveCount = 0;
} // namespace

Transform::Transform() : version_(++lastVersion) { receivesFrameSteps_ = false; }

uint64_t Transform::watchedMoves() { return watchedMoveCount; }

void Transform::MarkMoved() {
    // Skipped only while it is unread since it last moved: a watched one was counted then.
    if (moved_) return;
    moved_ = true;
    // Only the change from read to moved takes a new number. Reading worldVersion refreshes the
    // pose first, so the next write is certain to show.
    version_ = ++lastVersion;
    if (watchers_ > 0) ++watchedMoveCount;
    for (Transform* c : children_) c->MarkMoved();
}

void Transform::Refresh() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The parent refreshes itself first, up to the root; this also clears its moved flag, so
        // its next move reaches this child again.
        const Transform& p = parent_->Fresh();
        world_ = p.world_ * local;
        worldRotation_ = p.worldRotation_ * localRotation_;
        worldPosition_ = p.world_.MultiplyPoint3x4(localPosition_);
        // Scales multiply per axis and ignore rotation, so under a rotated, unevenly scaled parent
        // this is an approximation; the matrix holds the exact result.
        lossyScale_ = Vector3::Scale(p.lossyScale_, localScale_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
        lossyScale_ = localScale_;
    }
    // The inverse is left for worldToLocalMatrix to compute when asked, so poses that are only
    // read forward never pay for it.
    inverseStale_ = true;
    moved_ = false;
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    Touch();
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // Must come before the stale check, because Refresh is what sets that flag after a move.
    Fresh();
    if (inverseStale_) {
        inverse_ = world_.inverse();
        inverseStale_ = false;
    }
    return inverse_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's part is undone on the left: with a
    // parent yawed 30 degrees, a world yaw of 90 stores 60.
    localRotation_ = (parent_ ? parent_->rotation().Inverse() * q : q).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Fresh().world_.MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::TransformVector(const Vector3& v) const { return Fresh().world_.MultiplyVector(v); }

void Transform::Translate(const Vector3& offset, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space space) {
    Quaternion delta = Quaternion::AngleAxis(angleDegrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
    Quaternion q = Quaternion::AngleAxis(angleDegrees, axis);
    // Swings the offset from the pivot: half a turn about y around (1,0,0) takes (3,0,0) to
    // (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first live match at each level and does not back up: if two children share a name,
// only the first is searched for the rest of the path. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject()->name() == part && !c->gameObject()->IsDestroyPending()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// The walk starts here, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the removal, when one slot fewer exists: of three siblings, index 3 becomes 2,
    // the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    GameObject::TreeChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parent_ = nullptr;
    GameObject::TreeChanged();
    MarkMoved();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return; // would make a cycle
    GameObject* go = gameObject();
    // The active state and world pose have to be read before detaching, while the old parent still
    // determines them.
    const bool wasActive = go->activeInHierarchy();
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        GameObject::TreeChanged();
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            // Divides out the new parent's scale: world 6 under 2 gives 3. A zero parent axis
            // keeps the world value instead of dividing by zero.
            auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale_ = Vector3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z));
        } else {
            localScale_ = worldScale;
        }
    }
    // Needed even after the setters above, since the scale is written directly and without
    // worldPositionStays nothing else marks the new pose.
    Touch();
    Engine::Current().ParentChanged(go, wasActive);
}

} // namespace hideout
