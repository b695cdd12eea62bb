/*
 * Rates how well the player is hidden, from 0 to 1, in two separate ways. Step builds a weighted
 * sum each update and halves it for moving and for being out of the hide pose. SeekerViewScore
 * gives a weighted average of pose, paint and surroundings, computed on demand. Both rest on the
 * ray test in GetEnvScore, but Step reads it through a timer while the seeker's view asks anew
 * each frame it is wanted.
 */
#include "match/HideScore.h"

#include <cmath>

#include "match/GameEvents.h"
#include "match/ThirdPersonController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"

namespace hideout {

namespace {
// Non-finite scores count as 0 rather than poisoning the total.
float Clamp01OrZero(float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }
} // namespace

void HideScore::OnEnable() { GameEvents::onModeChange.Subscribe(this, &HideScore::OnModeChange); }
void HideScore::OnDisable() { GameEvents::onModeChange.Unsubscribe(this, &HideScore::OnModeChange); }

float HideScore::ColorDistance(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // 1.732 is about the square root of 3, the distance from black to white with channels from 0
    // to 1, so the result spans roughly 0 to 1. Alpha is ignored.
    return std::sqrt(dr * dr + dg * dg + db * db) / 1.732f;
}

void HideScore::RegisterColorUsed(const Color& color) {
    // A colour too close to the base one does not count as paint. Calls are counted, not distinct
    // colours.
    if (ColorDistance(color, _baseColor) > paintedThreshold) ++_colorsUsed;
}

void HideScore::SetEnemyScore(float score) { enemyScore = Clamp01OrZero(score); }
void HideScore::SetPlacementScore(float score) { placementScore = Clamp01OrZero(score); }

float HideScore::PaintScoreOf(int colorsUsed) {
    // The first colour earns half the score at once and each of the first five adds a tenth: 1
    // gives 0.6, 3 gives 0.8, 5 or more give 1.
    const float f = Mathf::Clamp01(static_cast<float>(colorsUsed) / 5.0f);
    return Mathf::Clamp01((colorsUsed > 0 ? 0.5f : 0.0f) + f * 0.5f);
}

float HideScore::GetEnvScore() {
    ThirdPersonController* character = playerController.get();
    if (!character || surroundDirections <= 0) return 0.0f;
    const Vector3 origin = character->transform()->position() + Vector3::up() * 0.5f;
    // The rays meet what they met before while they and what they can meet stay the same.
    const EnvRays rays{origin,
                       surroundCheckRadius,
                       surroundDirections,
                       hidingObjectsLayer.value,
                       Physics::queriesHitTriggers,
                       Physics::QueryVersion(hidingObjectsLayer.value)};
    // A change in any of the compared values, such as the player's position or the query version,
    // casts the rays again.
    if (!(_envRays && _envRays->Same(rays))) {
        _envRays = rays;
        _envHit = false;
        // The rays fan out evenly around the vertical axis, 45 degrees apart for 8 directions, and
        // stop at the first hit. They start from world forward, so turning on the spot does not
        // change the result.
        const float step = 360.0f / static_cast<float>(surroundDirections);
        for (int i = 0; i < surroundDirections && !_envHit; ++i) {
            const Vector3 direction = Quaternion::Euler(0.0f, step * static_cast<float>(i), 0.0f) * Vector3::forward();
            _envHit = Physics::Raycast(origin, direction, surroundCheckRadius, hidingObjectsLayer.value);
        }
    }
    if (_envHit) {
        // Remembers the last logged outcome, so the log gets a line only when it changes.
        if (_lastEnvHits != 1) {
            _lastEnvHits = 1;
            Log::Info("[HideScore] Env: hiding object found — full env score");
        }
        return 1.0f;
    }
    if (_lastEnvHits != 0) {
        _lastEnvHits = 0;
        Log::Info("[HideScore] Env: no hiding objects nearby — zero env score");
    }
    return 0.0f;
}

float HideScore::GetCachedEnvScore() {
    // The score may be up to one interval old. An interval of zero or less refreshes it on every
    // call.
    _envCheckTimer -= Time::deltaTime();
    if (_envCheckTimer <= 0.0f) {
        _cachedEnvScore = GetEnvScore();
        _envCheckTimer = envCheckInterval;
    }
    return _cachedEnvScore;
}

bool HideScore::IsPlayerMoving() const {
    ThirdPersonController* character = playerController3P.get();
    return character && character->IsMoving();
}

void HideScore::OnModeChange(ModeType type) {
    _isInPlacement = type == ModeType::CharPlacement;
    placementScore = _isInPlacement ? 1.0f : 0.0f;
    Log::Info("Placemen Score Added");
}

float HideScore::ViewScore(float poseWeight, float paintWeight, float envWeight, bool inHidePose, int colorsUsed,
                           float envScore) {
    const float pose = inHidePose ? 1.0f : 0.0f;
    const float weights = envWeight + poseWeight + paintWeight;
    // Avoids dividing by zero. With weights pose 2, paint 1 and surroundings 1, a posed player
    // with one colour and nothing nearby gets (2 + 0.6 + 0) / 4 = 0.65.
    if (weights == 0.0f) return 0.0f;
    const float score = (poseWeight * pose + paintWeight * PaintScoreOf(colorsUsed) + envWeight * envScore) / weights;
    return Mathf::IsFinite(score) ? Mathf::Clamp01(score) : 0.0f;
}

float HideScore::SeekerViewScore() {
    const int64_t frame = Time::frameCount();
    // Further calls in the same frame share the first one's result, even if the pose or paint
    // changes in between.
    if (_seekerViewFrame != frame) {
        _seekerViewFrame = frame;
        _seekerViewScore =
            ViewScore(poseScoreWeight, paintScoreWeight, envScoreWeight, _isInHidePose, _colorsUsed, GetEnvScore());
    }
    return _seekerViewScore;
}

void HideScore::Update() { Step(); }

void HideScore::Step() {
    poseScore = GetPoseScore();
    paintScore = GetPaintScore();
    // Placement counts as full cover, and the check timer stands still meanwhile.
    envScore = _isInPlacement ? 1.0f : GetCachedEnvScore();
    poseContribution = poseScore * poseScoreWeight;
    paintContribution = paintScore * paintScoreWeight;
    envContribution = envScore * envScoreWeight;
    enemyContribution = enemyScore * enemyScoreWeight;
    placementContribution = placementScore * placementScoreWeight;
    float total =
        Mathf::Clamp01(poseContribution + paintContribution + envContribution + enemyContribution + placementContribution);
    // The halvings stack and follow the clamp: 0.8 drops to 0.2 for a player who moves out of
    // pose. Placement is exempt from both.
    if (!_isInPlacement) {
        if (IsPlayerMoving()) total *= 0.5f;
        if (!_isInHidePose) total *= 0.5f;
    }
    totalHideScore = total;
    TraceScore();
}

// On a change of more than 0.01 and once a second.
void HideScore::TraceScore() {
    if (!Trace::enabled()) return;
    const double now = Time::unscaledTimeAsDouble();
    // Compares with the last traced total, not the previous frame's, so a slow drift still adds up
    // to a trace. A negative last time lets the trace through at once.
    if (std::fabs(totalHideScore - _tracedTotal) <= 0.01f && _lastTraceTime >= 0 && now - _lastTraceTime < 1.0) return;
    _tracedTotal = totalHideScore;
    _lastTraceTime = now;
    auto r = [](float v) { return Trace::Round(v, 4); };
    Trace::Emit("hide_score", {{"total", r(totalHideScore)},
                               {"pose", r(poseContribution)},
                               {"paint", r(paintContribution)},
                               {"env", r(envContribution)},
                               {"enemy", r(enemyContribution)},
                               {"placement", r(placementContribution)}});
}

} // namespace hideout
