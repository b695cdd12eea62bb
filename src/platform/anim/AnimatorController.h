#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/BlendTree1D.h"

namespace hideout {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If/IfNot test a bool or a trigger (If on a trigger: it is set); the others compare a float or int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// Plays one clip or a blend tree. Its speed is multiplied by the float parameter speedParameter when set.
struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;
    std::shared_ptr<BlendTree1D> blendTree;
    float speed = 1.0f;
    std::string speedParameter;
};

// From a state (or from any state when `from` is empty) to another once every condition holds and,
// with an exit time, the source state's normalized time has reached exitTime (each loop when
// below 1). Triggers of the conditions are reset when the transition starts. A fade of `duration`
// seconds blends the two states.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false; // any-state transitions only

    AnimatorTransition& When(AnimatorConditionMode mode, std::string parameter, float threshold = 0.0f) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
};

// Parameters, states and transitions shared by every animator that plays it. Treat it as fixed
// once an animator uses it (or call the animator's Rebind after a change).
class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state

    AnimatorController& AddFloat(std::string name, float value = 0.0f);
    AnimatorController& AddInt(std::string name, int value = 0);
    AnimatorController& AddBool(std::string name, bool value = false);
    AnimatorController& AddTrigger(std::string name);
    AnimatorState& AddState(std::string name, AnimationClipPtr clip);
    AnimatorState& AddState(std::string name, std::shared_ptr<BlendTree1D> tree);
    AnimatorTransition& AddTransition(std::string from, std::string to, float duration = 0.25f);
    AnimatorTransition& AddAnyStateTransition(std::string to, float duration = 0.25f);

    int FindState(const std::string& name) const;     // -1 when missing
    int FindParameter(const std::string& name) const; // -1 when missing
    // Every clip the states play (each once).
    std::vector<AnimationClipPtr> Clips() const;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

} // namespace hideout
