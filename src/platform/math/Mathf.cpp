/*
 * Scalar helpers for rounding, wrapping, angles, smoothing and powers of two. The angle functions
 * build on DeltaAngle, which builds on Repeat: they first find the shorter way round, then work as
 * on plain numbers. None of them keeps state; SmoothDamp's velocity lives with the caller.
 */
#include "platform/math/Mathf.h"

#include <climits>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hideout {

namespace {

// Casting a float outside the int range is undefined, so saturate.
int ToIntSaturated(float f) {
    if (std::isnan(f)) return 0;
    // INT_MAX has no exact float, so the test is against 2^31.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

} // namespace

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    float r = std::round(f); // ties away from zero
    // Halving turns a tie into a non-tie: 2.5 becomes 1.25, rounds to 1 and doubles to 2.
    if (std::fabs(f - std::trunc(f)) == 0.5f) r = 2.0f * std::round(f * 0.5f);
    return r;
}

int Mathf::RoundToInt(float f) { return ToIntSaturated(Round(f)); }
int Mathf::FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
int Mathf::CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }

// floor makes negative values wrap upwards: -30 with length 360 gives 330. The clamp catches
// rounding error at the ends. The length must be positive.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    // Folds the second half of a double-length cycle back: t = 4, length 3 gives 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, so the short way is -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Returns the target as given, so the value can jump a full turn: 350 towards 10 gives 355
    // with step 5, but 10 with step 30.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of e^-x, which stays stable for long frames.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. The shortened target is used below, so originalTo is
    // kept for the overshoot test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never pass the target. The velocity is set to 0 directly: dividing by deltaTime gives NaN when it is 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger value; the tiny floor lets 0 match 0 under the strict
    // comparison.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

bool Mathf::IsFinite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Mathf::IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Mathf::IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value > (1 << 30)) return 1 << 30;
    // Subtracting 1 first keeps exact powers: 8 becomes 7, then 8 again, while 5 becomes 4, fills
    // to 7 and gives 8.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    const int next = NextPowerOfTwo(value);
    const int prev = next >> 1;
    if (value >= next) return next; // exact power, or past 2^30
    // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8.
    return (value - prev < next - value) ? prev : next;
}

} // namespace hideout
