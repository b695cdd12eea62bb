/*
 * Builds an animation state graph as plain vectors and looks entries up by name. The parameter
 * builders return the controller so calls can be chained, while the state and transition builders
 * return the new element for the caller to go on filling in. Transitions name their states by
 * text, and nothing here checks that a name exists or is unique, so states and transitions can be
 * added in either order.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace hideout {

AnimatorController& AnimatorController::AddFloat(std::string name, float value) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string name, int value) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool value) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Trigger;
    parameters.push_back(std::move(p));
    return *this;
}

// The returned reference points into the states vector. Finish with it before adding another
// state, since growth of the vector can move the elements and leave it dangling.
AnimatorState& AnimatorController::AddState(std::string name, AnimationClipPtr clip) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    states.push_back(std::move(s));
    return states.back();
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<BlendTree1D> tree) {
    AnimatorState s;
    s.name = std::move(name);
    s.blendTree = std::move(tree);
    states.push_back(std::move(s));
    return states.back();
}

// As with AddState, the reference lasts only until the next transition is added.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to, float duration) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.duration = duration;
    transitions.push_back(std::move(t));
    return transitions.back();
}

// The empty source name is what marks a transition as leaving from any state.
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to, float duration) {
    return AddTransition("", std::move(to), duration);
}

// A linear search in insertion order: with duplicate names the first one wins and the later ones
// cannot be found by name.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Keeps the order of first use and skips null clips. Clips are compared by pointer, so two
// separate objects with equal content both stay. A state playing A followed by a tree of A and B
// gives A, B.
std::vector<AnimationClipPtr> AnimatorController::Clips() const {
    std::vector<AnimationClipPtr> clips;
    auto add = [&](const AnimationClipPtr& c) {
        if (c && std::find(clips.begin(), clips.end(), c) == clips.end()) clips.push_back(c);
    };
    for (const auto& s : states) {
        add(s.clip);
        if (s.blendTree)
            for (const auto& child : s.blendTree->children) add(child.clip);
    }
    return clips;
}

} // namespace hideout
