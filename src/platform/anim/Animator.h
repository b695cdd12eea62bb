#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hideout {

class Transform;

// Plays an AnimatorController on the bones under its object. Advances in FramePhase::Animation by
// game time, blends the current state with the next during a fade, writes the bones' local
// rotations (and positions where clips key them) and sends the clip events crossed this frame, with
// the clip's blend weight, to the AnimationEventListener components of its object. A disabled
// animator neither advances nor writes. Unknown parameter or state names log one warning each.
class Animator final : public Component {
public:
    Animator();
    explicit Animator(AnimatorControllerPtr controller);
    ~Animator() override;

    // Swapping the controller restarts from its default state with default parameters.
    AnimatorControllerPtr controller;
    float speed = 1.0f;

    // Stable identifier of a parameter name.
    static int StringToHash(std::string_view name);

    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name);
    int GetInteger(const std::string& name);
    bool GetBool(const std::string& name); // a trigger reads as set or not
    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    float GetFloat(int id);
    int GetInteger(int id);
    bool GetBool(int id);
    bool HasParameter(const std::string& name) const;

    // Fades from what plays now to the state's start over `seconds` of game time.
    void CrossFade(const std::string& state, float seconds);
    // The same as CrossFade: durations are always in seconds.
    void CrossFadeInFixedTime(const std::string& state, float seconds) { CrossFade(state, seconds); }
    // Switches at once.
    void Play(const std::string& state, float normalizedTime = 0.0f);

    bool HasState(const std::string& name) const;
    bool IsInState(const std::string& name) const;
    std::string currentStateName() const;
    // Of the current state: 0 at its start, 1 after one length (growing past 1 as it goes on).
    float normalizedTime() const;
    bool IsInTransition() const { return fading_; }
    std::string nextStateName() const;
    // Share of the next state in the pose during a fade (0 outside one).
    float transitionWeight() const;

    // Finds the bones again (after the hierarchy changed) and re-reads the controller.
    void Rebind();
    // Moves the animation on by `dt` seconds, writes the pose and sends the events.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Run {
        int state = -1;
        float time = 0.0f; // normalized
        float prev = 0.0f; // normalized time before the last advance
    };
    struct Bone {
        std::string name;
        Ref<Transform> transform;
        Quaternion bindRotation;
        Vector3 bindPosition;
        bool rotates = false;
        bool moves = false;
    };
    struct Pose {
        std::vector<Quaternion> rotations;
        std::vector<Vector3> positions;
    };
    struct Contribution {
        const AnimationClip* clip;
        float weight;
        float time; // normalized
    };
    struct Fired {
        AnimationEvent event;
    };
    // Buffers of the frame's pose sampling, kept from frame to frame.
    struct Scratch {
        std::vector<Contribution> parts;
        std::vector<float> total;
        std::vector<Quaternion> rotations, clipRotations;
        std::vector<Vector3> positions, clipPositions;
    };

    bool EnsureRuntime();
    void BuildRuntime();
    void BindBones();
    int ParameterIndex(const std::string& name, AnimatorParameterType type);
    int ParameterIndex(int id, AnimatorParameterType type);
    // `i` when it is a parameter of `type` (a trigger counts as a bool); -1 with a warning otherwise.
    int CheckedParameter(int i, const std::string& name, AnimatorParameterType type);
    int StateIndex(const std::string& name);
    void Warn(const std::string& key, const std::string& message);
    void SetValue(int index, AnimatorParameterType type, float f, int i, bool b);

    // State evaluation.
    void StateContributions(const Run& run, float weight, std::vector<Contribution>& out) const;
    float StateLength(int state) const;
    bool StateLoops(int state) const;
    float StateSpeed(int state) const;
    void AdvanceRun(Run& run, float dt) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    void EvaluateTransitions();
    void StartFade(int state, float seconds);
    void CollectEvents(const Run& run, float weight, std::vector<Fired>& out) const;
    void SamplePose(const std::vector<Contribution>& parts, float snapshotWeight);
    void WritePose();
    const std::vector<int>& TrackMap(const AnimationClip* clip);
    void Dispatch(std::vector<Fired>& fired);

    AnimatorControllerPtr active_; // the controller the runtime was built for
    std::vector<Value> values_;
    std::unordered_map<int, int> parameterByHash_;
    std::unordered_set<std::string> warned_;
    Run current_;
    Run next_;
    bool fading_ = false;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool fromSnapshot_ = false;
    Pose snapshot_;
    Pose pose_;
    Scratch scratch_;
    // Buffers of the const steps (events, state lengths, blend weights), kept like scratch_.
    mutable std::vector<Contribution> eventParts_, lengthParts_;
    mutable std::vector<float> weightScratch_;
    bool posed_ = false;
    std::vector<Bone> bones_;
    std::unordered_map<std::string, int> boneByName_;
    std::unordered_map<const AnimationClip*, std::vector<int>> trackMaps_;
    bool registered_ = false;
};

} // namespace hideout
