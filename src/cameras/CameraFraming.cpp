/*
 * Finds camera positions that keep a clear line to a subject, using sphere casts against the given
 * layers. ClearDistance is the measure the placement methods share: Orbit shortens or raises the
 * view, Glide limits a move between two points, and Overlook turns round the subject and falls
 * back on Orbit. The probe radius is derived from the near plane, so that its corners stay inside
 * the sphere that was tested.
 */
#include "cameras/CameraFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace hideout {

namespace {

// Elevations tried over the pivot, in degrees above the wanted one.
constexpr std::array<float, 5> kRises{15.0f, 30.0f, 45.0f, 60.0f, 75.0f};
// Bearings tried round the subject, in the order tried (degrees from the wanted one).
constexpr std::array<float, 12> kTurns{0, 30, -30, 60, -60, 90, -90, 120, -120, 150, -150, 180};

// Turning about the vertical axis keeps both the height and the length of the offset.
Vector3 Turned(const Vector3& offset, float yaw) { return Quaternion::Euler(0.0f, yaw, 0.0f) * offset; }

// The offset raised by `degrees` towards straight up, keeping its bearing and length.
Vector3 Raised(const Vector3& offset, float degrees) {
    const float length = offset.magnitude();
    const float flat = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    // Capped at 85 degrees, so the result never points straight up and keeps a bearing. An offset
    // 4 along the ground and 3 up stands at about 37 degrees; a rise of 60 would give 97 and
    // becomes 85.
    const float elevation = std::min(Mathf::Atan2(offset.y, flat) * Mathf::Rad2Deg + degrees, 85.0f) * Mathf::Deg2Rad;
    // An offset with almost no horizontal part has no usable bearing, and dividing by it would
    // blow up; negative Z stands in.
    const Vector3 bearing = flat > 1e-4f ? Vector3(offset.x / flat, 0.0f, offset.z / flat) : Vector3(0.0f, 0.0f, -1.0f);
    return bearing * (std::cos(elevation) * length) + Vector3(0.0f, std::sin(elevation) * length, 0.0f);
}

} // namespace

// Distance from the eye to a corner of the near plane. A near clip of 0.1, 60 degrees and 16:9
// give half sizes of about 0.058 and 0.103, hence a reach of about 0.154.
float CameraFraming::NearPlaneReach(float nearClip, float fieldOfView, float aspect) {
    const float halfHeight = nearClip * std::tan(0.5f * fieldOfView * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * aspect;
    return std::sqrt(nearClip * nearClip + halfHeight * halfHeight + halfWidth * halfWidth);
}

float CameraFraming::ProbeRadiusFor(float nearClip, float fieldOfView, float aspect) {
    // Narrower windows are treated as kWidestAspect, so the radius grows only for wider ones.
    const float reach = NearPlaneReach(std::max(0.0f, nearClip), std::clamp(fieldOfView, 1.0f, 170.0f),
                                       std::max(aspect, kWidestAspect));
    return std::max(kProbeRadius, reach + kNearPlaneClearance);
}

// The direction must have unit length, as the callers ensure by dividing by the length. The result
// lies between 0 and length, and equals length when nothing is hit.
float CameraFraming::ClearDistance(const Vector3& from, const Vector3& direction, float length, uint32_t layers, float radius) {
    RaycastHit hit;
    if (!Physics::SphereCast(from, radius, direction, hit, length, layers)) return length;
    return std::max(0.0f, hit.distance);
}

Vector3 CameraFraming::Orbit(const Vector3& pivot, const Vector3& wanted, uint32_t layers, float minDistance, float radius) {
    const Vector3 offset = wanted - pivot;
    const float length = offset.magnitude();
    if (length < 1e-3f) return wanted;
    const float straight = ClearDistance(pivot, offset / length, length, layers, radius);
    // A wanted offset shorter than minDistance counts as good when it is wholly clear. With length
    // 4, minimum 1.5 and 2 clear, the camera sits halfway along the offset.
    if (straight >= std::min(minDistance, length)) return pivot + offset * (straight / length);
    // The blocked straight view is the one to beat. If it has 0.5 clear, the minimum is 1.5, and
    // rises of 15 and 30 degrees offer 0.4 and 1.8, the second is taken and steeper ones are not
    // tried.
    Vector3 best = offset * (straight / length);
    float bestRoom = straight;
    for (float rise : kRises) {
        const Vector3 up = Raised(offset, rise);
        const float room = ClearDistance(pivot, up / length, length, layers, radius);
        if (room > bestRoom) {
            bestRoom = room;
            best = up * (room / length);
        }
        if (room >= minDistance) break;
    }
    return pivot + best;
}

Vector3 CameraFraming::Glide(const Vector3& from, const Vector3& to, uint32_t layers, float radius) {
    auto clear = [&](const Vector3& end) {
        const Vector3 step = end - from;
        const float length = step.magnitude();
        return length < 1e-4f || ClearDistance(from, step / length, length, layers, radius) >= length;
    };
    if (clear(to)) return to;
    // The lift doubles from 0.25, so the lowest of the tried detours over an obstacle wins.
    for (float lift = 0.25f; lift <= kGlideLift; lift *= 2.0f) {
        const Vector3 over = to + Vector3(0.0f, lift, 0.0f);
        if (clear(over)) return over;
    }
    // Reached only when the direct move is blocked, which a near-zero step never is, so the
    // division below has a usable length.
    const Vector3 step = to - from;
    const float length = step.magnitude();
    return from + step * (ClearDistance(from, step / length, length, layers, radius) / length);
}

Vector3 CameraFraming::Overlook(const Vector3& subject, const Vector3& wanted, uint32_t layers, float minDistance,
                                float& bearing) {
    const Vector3 offset = wanted - subject;
    const float length = offset.magnitude();
    if (length < 1e-3f) return wanted;
    auto clear = [&](float turn) {
        const Vector3 o = Turned(offset, turn);
        return ClearDistance(subject, o / length, length, layers) >= length;
    };
    // The bearing is read and written back: keeping the last turn while it stays clear stops the
    // view from jumping between bearings, even when the wanted one is free again.
    if (clear(bearing)) return subject + Turned(offset, bearing);
    // Small turns come first, so the view departs as little as possible from the wanted one.
    for (float turn : kTurns)
        if (clear(turn)) {
            bearing = turn;
            return subject + Turned(offset, turn);
        }
    // With no bearing wholly clear, the turn is forgotten and the wanted direction is shortened or
    // raised instead.
    bearing = 0.0f;
    return Orbit(subject, wanted, layers, minDistance);
}

} // namespace hideout
