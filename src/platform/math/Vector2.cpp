/*
 * Implements the Vector2 operations that need a square root or trigonometry: normalising,
 * stepping, limiting, measuring angles and damped following. They return new values, and
 * SmoothDamp alone also writes to an argument, the velocity its caller carries from one step to
 * the next.
 */
#include "platform/math/Vector2.h"

#include <algorithm>

namespace hideout {

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    return mag > 1e-5f ? *this / mag : zero();
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 to = target - current;
    const float sqDist = to.sqrMagnitude();
    // Squaring loses the sign of the step, so it is tested first; a negative step moves away from
    // the target.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // Double keeps long vectors from overflowing and near-parallel ones accurate.
    const double fx = from.x, fy = from.y, tx = to.x, ty = to.y;
    const double denom = std::sqrt((fx * fx + fy * fy) * (tx * tx + ty * ty));
    if (denom < 1e-15) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos returns NaN.
    const double dot = std::clamp((fx * tx + fy * ty) / denom, -1.0, 1.0);
    return static_cast<float>(std::acos(dot) * (180.0 / 3.14159265358979323846));
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the 2D cross product: right to up gives 1 * 1 - 0 * 0 = 1, hence +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp; at x = 1 it gives 1 / 2.715 = 0.3683 against 0.3679.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 change = current - target;
    const Vector2 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = change.sqrMagnitude();
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    const Vector2 clampedTarget = current - change;
    const Vector2 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector2 output = clampedTarget + (change + temp) * exp;
    // Never pass the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero();
    }
    return output;
}

} // namespace hideout
