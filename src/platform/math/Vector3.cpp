/*
 * Works out the Vector3 operations that need a square root, an angle or a guard against tiny
 * lengths. These are static functions that compute from their arguments and keep nothing between
 * calls; SmoothDamp hands its velocity back through a reference instead. SignedAngle builds on
 * Angle, and both projections divide by the squared length of the normal, so it need not be a unit
 * vector.
 */
#include "platform/math/Vector3.h"

#include <algorithm>

namespace hideout {

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 to = target - current;
    const float sqDist = to.sqrMagnitude();
    // A zero distance must return here, before it becomes a divisor. A negative step skips the
    // second test and moves away: from (0,0,0) towards (0,0,10) by -3 gives (0,0,-3).
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // Double keeps long vectors from overflowing and near-parallel ones accurate.
    const double fx = from.x, fy = from.y, fz = from.z, tx = to.x, ty = to.y, tz = to.z;
    const double denom = std::sqrt((fx * fx + fy * fy + fz * fz) * (tx * tx + ty * ty + tz * tz));
    if (denom < 1e-15) return 0.0f;
    const double dot = fx * tx + fy * ty + fz * tz;
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp.
    return static_cast<float>(std::acos(std::clamp(dot / denom, -1.0, 1.0)) * (180.0 / 3.14159265358979323846));
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sq = onNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sq = planeNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp: smoothTime 0.5 and deltaTime 0.1 give omega 4, x 0.4
    // and a factor of about 0.670.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = change.sqrMagnitude();
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    // The spring pulls towards a point at most maxChange away, but the overshoot test below uses
    // the real target.
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;
    // Never pass the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // A kept velocity would carry the next call past the target.
        currentVelocity = zero();
    }
    return output;
}

} // namespace hideout
