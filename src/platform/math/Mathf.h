#pragma once
#include <cmath>
#include <limits>

namespace hideout {

struct Vector2;
struct Vector3;
struct Quaternion;

// Scalar helpers. Angles are in degrees unless a name says otherwise.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive float.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float rad) { return std::sin(rad); }
    static float Cos(float rad) { return std::cos(rad); }
    static float Tan(float rad) { return std::tan(rad); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Ties go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    static float Round(float f);
    // Saturate at the int range; NaN gives 0.
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    // 1 for zero and positive values.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
    // Lerp along the shorter arc.
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // t wrapped into [0, length].
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target; currentVelocity carries the state between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    // As SmoothDamp, target first brought to within 180 degrees of current; the result is not wrapped.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);
    static bool Approximately(float a, float b);

    static bool IsFinite(float f) { return std::isfinite(f); }
    static bool IsNaN(float f) { return std::isnan(f); }
    static bool IsFinite(const Vector2& v);
    static bool IsFinite(const Vector3& v);
    static bool IsFinite(const Quaternion& q);

    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Both give 0 for values <= 0 and stop at 2^30.
    static int NextPowerOfTwo(int value);
    static int ClosestPowerOfTwo(int value);
};

} // namespace hideout
