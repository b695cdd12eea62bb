#pragma once
#include <cstdint>
#include <optional>

#include "match/ModeType.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hideout {

class ThirdPersonController;

// How well the player is hidden, 0 (exposed) to 1, recomputed every frame from the pose, the
// paint, nearby cover, the seekers' own view and placement mode.
class HideScore : public Component {
public:
    Ref<ThirdPersonController> playerController;
    Ref<ThirdPersonController> playerController3P;
    float poseScoreWeight = 0.12f;
    float paintScoreWeight = 0.18f;
    float paintedThreshold = 0.05f;
    float envScoreWeight = 0.12f;
    LayerMask hidingObjectsLayer;
    float surroundCheckRadius = 2.0f;
    int surroundDirections = 8;
    float enemyScoreWeight = 0.18f;
    float placementScoreWeight = 0.4f;
    float envCheckInterval = 0.2f;

    float PoseScoreWeight() const { return poseScoreWeight; }
    float PaintScoreWeight() const { return paintScoreWeight; }
    float EnvScoreWeight() const { return envScoreWeight; }
    float PlacementScoreWeight() const { return placementScoreWeight; }

    float enemyScore = 0.0f;
    float placementScore = 0.0f;
    float poseScore = 0.0f, paintScore = 0.0f, envScore = 0.0f;
    float poseContribution = 0.0f, paintContribution = 0.0f, envContribution = 0.0f;
    float enemyContribution = 0.0f, placementContribution = 0.0f;
    float totalHideScore = 0.0f;

    float GetTotalHideScore() const { return totalHideScore; }
    void SetInHidePose(bool active) { _isInHidePose = active; }
    void RegisterColorUsed(const Color& color);
    void SetEnemyScore(float score);
    void SetPlacementScore(float score);
    float GetPlacementScore() const { return placementScore; }
    float GetPoseScore() const { return _isInHidePose ? 1.0f : 0.0f; }
    float GetPaintScore() const { return PaintScoreOf(_colorsUsed); }
    // 0 for no colour, 0.6 for one, up by 0.1 a colour to 1.0 for five or more.
    static float PaintScoreOf(int colorsUsed);
    float GetEnvScore();
    float GetCachedEnvScore();
    bool IsPlayerMoving() const;
    static float ColorDistance(const Color& a, const Color& b);
    void OnModeChange(ModeType type);

    // The seekers' view of the player: pose, paint and a surroundings test made now (not the
    // 0.2 s cache), weighted by their weights. It depends on the player alone, so it is worked out
    // once a frame, however many seekers ask.
    float SeekerViewScore();
    // The weighted mean behind SeekerViewScore, 0..1 (0 when the weights add up to nothing).
    static float ViewScore(float poseWeight, float paintWeight, float envWeight, bool inHidePose, int colorsUsed, float envScore);

    int colorsUsed() const { return _colorsUsed; }
    // One frame of the score (what Update does).
    void Step();
    bool isInHidePose() const { return _isInHidePose; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The surroundings test as last cast, and what it met.
    struct EnvRays {
        Vector3 origin;
        float radius = 0.0f;
        int directions = 0;
        uint32_t mask = 0;
        bool triggers = false;
        uint64_t world = 0; // Physics::QueryVersion of the mask
        bool Same(const EnvRays& o) const {
            return origin.Equals(o.origin) && radius == o.radius && directions == o.directions && mask == o.mask &&
                   triggers == o.triggers && world == o.world;
        }
    };
    void TraceScore();

    bool _isInHidePose = false;
    int _colorsUsed = 0;
    Color _baseColor = Color(1, 1, 1, 1);
    bool _isInPlacement = false;
    float _envCheckTimer = 0.0f;
    float _cachedEnvScore = 0.0f;
    int _lastEnvHits = 0;
    std::optional<EnvRays> _envRays;
    bool _envHit = false;
    int64_t _seekerViewFrame = -1;
    float _seekerViewScore = 0.0f;
    float _tracedTotal = -1.0f;
    double _lastTraceTime = -1.0;
};

} // namespace hideout
