/*
 * Plays an AnimatorController on a bone hierarchy: it steps the states, follows transitions,
 * blends clips into a pose and fires animation events. Advance is one frame of that, in a fixed
 * order of time, events, transitions, pose and listeners. At most two runs are live, current_ and,
 * during a fade, next_; an interrupted fade blends from a stored pose instead. Parameter values
 * sit in values_ at the same index as in the controller, and setters only change them, leaving
 * their effect to the next Advance. The runtime data is rebuilt on the first use after the
 * controller pointer changes.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/AnimationEventListener.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace hideout {

namespace {

constexpr int kMaxLoopsPerFrame = 16; // events of a very short looping clip fire at most this often a frame

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Searches depth first, so a match deep under the first child wins over a direct second child. The
// root itself is not tested. Where bone names repeat, a path is needed to pick one.
Transform* FindByName(Transform* root, const std::string& name) {
    for (Transform* child : root->children()) {
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = FindByName(child, name)) return found;
    }
    return nullptr;
}

} // namespace

Animator::Animator() { receivesFrameSteps_ = false; }

Animator::Animator(AnimatorControllerPtr c) : controller(std::move(c)) { receivesFrameSteps_ = false; }

// Covers an animator destroyed while still registered, which would leave the system a dangling
// pointer. TryCurrent and FindService allow for an engine or service that is already gone.
Animator::~Animator() {
    if (registered_)
        if (Engine* e = Engine::TryCurrent())
            if (auto* system = e->FindService<AnimatorSystem>()) system->Remove(this);
}

void Animator::OnEnable() {
    Engine::Current().Service<AnimatorSystem>().Add(this);
    registered_ = true;
}

void Animator::OnDisable() {
    if (auto* system = Engine::Current().FindService<AnimatorSystem>()) system->Remove(this);
    registered_ = false;
}

// Depends on the name alone, so ids may be computed once, anywhere, and used with any animator.
// The unsigned product wraps by design, and the id may be negative.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// ---------------------------------------------------------------------------------------------
// Runtime set-up

bool Animator::EnsureRuntime() {
    // Notices a swapped controller at the next use. The result is false for a controller without
    // states, though its parameters can still be read and set.
    if (controller != active_) BuildRuntime();
    return active_ && !active_->states.empty();
}

// Starts afresh: earlier parameter values, the running state and any fade are lost, and values
// return to the controller's defaults.
void Animator::BuildRuntime() {
    active_ = controller;
    values_.clear();
    parameterByHash_.clear();
    trackMaps_.clear();
    fading_ = false;
    fromSnapshot_ = false;
    posed_ = false;
    current_ = Run{};
    next_ = Run{};
    if (!active_) return;
    for (size_t i = 0; i < active_->parameters.size(); ++i) {
        const AnimatorParameter& p = active_->parameters[i];
        // A trigger starts unset even if its default says true, or it could fire a transition on
        // the first frame.
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool && p.type != AnimatorParameterType::Trigger});
        parameterByHash_.emplace(StringToHash(p.name), static_cast<int>(i));
    }
    if (!active_->states.empty()) {
        int start = active_->defaultState.empty() ? 0 : active_->FindState(active_->defaultState);
        if (start < 0) {
            Warn("state:" + active_->defaultState, "Animator: unknown default state '" + active_->defaultState + "'");
            start = 0;
        }
        current_.state = start;
    }
    BindBones();
}

// Builds one bone entry for each distinct name in the tracks of all clips, so every clip blends
// over the same bone list and pose index.
void Animator::BindBones() {
    // Keep the rest pose of bones already bound: they may carry an animated pose by now.
    std::unordered_map<std::string, Bone> old;
    for (auto& b : bones_) old.emplace(b.name, b);
    bones_.clear();
    boneByName_.clear();
    trackMaps_.clear();
    if (!active_) return;
    for (const AnimationClipPtr& clip : active_->Clips()) {
        for (const BoneTrack& track : clip->tracks) {
            // The size before the push is the index the new bone will get. A name seen before
            // keeps its entry, and only its flags can change below.
            auto [it, added] = boneByName_.emplace(track.bone, static_cast<int>(bones_.size()));
            if (added) {
                Bone bone;
                bone.name = track.bone;
                Transform* t = nullptr;
                if (track.bone.empty())
                    t = transform();
                else if (track.bone.find('/') != std::string::npos)
                    t = transform()->Find(track.bone);
                else
                    t = FindByName(transform(), track.bone);
                bone.transform = t;
                auto previous = old.find(track.bone);
                // The old rest pose is kept only if the name still leads to the same transform.
                // For a new transform, whatever pose it has now becomes the rest pose.
                if (previous != old.end() && previous->second.transform.get() == t) {
                    bone.bindRotation = previous->second.bindRotation;
                    bone.bindPosition = previous->second.bindPosition;
                } else if (t) {
                    bone.bindRotation = t->localRotation();
                    bone.bindPosition = t->localPosition();
                }
                bones_.push_back(std::move(bone));
            }
            Bone& bone = bones_[static_cast<size_t>(it->second)];
            // Gathered over all clips, so WritePose touches only the channels that some clip
            // animates.
            bone.rotates = bone.rotates || !track.rotations.empty();
            bone.moves = bone.moves || !track.positions.empty();
        }
    }
    pose_.rotations.assign(bones_.size(), Quaternion::identity());
    pose_.positions.assign(bones_.size(), Vector3::zero());
    // The stored poses are indexed by the old bone list, so they must not be used after this. A
    // fade that was running goes on from current_ instead of the snapshot.
    posed_ = false;
    fromSnapshot_ = false;
}

// For use after the hierarchy has changed. With the same controller, the state, fade and
// parameters carry on and only the bones are looked up again.
void Animator::Rebind() {
    if (controller != active_) {
        BuildRuntime();
        return;
    }
    BindBones();
}

// Translates a clip's track order into bone indices, with -1 for a track without a bone. The
// result is cached by clip until BindBones clears it, so a track added to a clip later takes
// effect only after a rebind.
const std::vector<int>& Animator::TrackMap(const AnimationClip* clip) {
    auto it = trackMaps_.find(clip);
    if (it != trackMaps_.end()) return it->second;
    std::vector<int> map;
    map.reserve(clip->tracks.size());
    for (const BoneTrack& track : clip->tracks) {
        auto b = boneByName_.find(track.bone);
        map.push_back(b == boneByName_.end() ? -1 : b->second);
    }
    return trackMaps_.emplace(clip, std::move(map)).first->second;
}

void Animator::Warn(const std::string& key, const std::string& message) {
    // Logs once per key, since the same wrong name is often used every frame. An unknown and a
    // mistyped parameter share a key, so only the first of the two is reported for a name.
    if (warned_.insert(key).second) Log::Warning(message);
}

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::ParameterIndex(const std::string& name, AnimatorParameterType type) {
    // Parameters work without any state; only a missing controller is refused here.
    if (!EnsureRuntime() && !active_) {
        Warn("param:" + name, "Animator: no controller for parameter '" + name + "'");
        return -1;
    }
    return CheckedParameter(active_->FindParameter(name), name, type);
}

int Animator::CheckedParameter(int i, const std::string& name, AnimatorParameterType type) {
    if (i < 0) {
        Warn("param:" + name, "Animator: unknown parameter '" + name + "'");
        return -1;
    }
    const AnimatorParameterType actual = active_->parameters[static_cast<size_t>(i)].type;
    // A trigger may be used through the Bool calls, but a bool not through the Trigger calls.
    const bool boolish = (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    if (actual != type && !boolish) {
        Warn("param:" + name, "Animator: parameter '" + name + "' is a " + TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    return i;
}

int Animator::ParameterIndex(int id, AnimatorParameterType type) {
    EnsureRuntime();
    auto it = parameterByHash_.find(id);
    // The id cannot be turned back into a name, so the warning shows the number.
    if (!active_ || it == parameterByHash_.end()) {
        Warn("param#" + std::to_string(id), "Animator: unknown parameter id " + std::to_string(id));
        return -1;
    }
    // The map keeps the first parameter of a hash, so this is the one its name finds.
    return CheckedParameter(it->second, active_->parameters[static_cast<size_t>(it->second)].name, type);
}

// A refused parameter arrives as -1 and the call does nothing beyond the warning already given. Of
// the three values only the one for the type is stored.
void Animator::SetValue(int index, AnimatorParameterType type, float f, int i, bool b) {
    if (index < 0) return;
    Value& v = values_[static_cast<size_t>(index)];
    switch (type) {
        case AnimatorParameterType::Float:
            v.f = f;
            break;
        case AnimatorParameterType::Int:
            v.i = i;
            break;
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            v.b = b;
            break;
    }
}

void Animator::SetFloat(const std::string& n, float v) {
    SetValue(ParameterIndex(n, AnimatorParameterType::Float), AnimatorParameterType::Float, v, 0, false);
}
void Animator::SetInteger(const std::string& n, int v) {
    SetValue(ParameterIndex(n, AnimatorParameterType::Int), AnimatorParameterType::Int, 0, v, false);
}
void Animator::SetBool(const std::string& n, bool v) {
    SetValue(ParameterIndex(n, AnimatorParameterType::Bool), AnimatorParameterType::Bool, 0, 0, v);
}
// The trigger stays set until a transition that tests it is taken, or until ResetTrigger. Setting
// it twice before then still counts once.
void Animator::SetTrigger(const std::string& n) {
    SetValue(ParameterIndex(n, AnimatorParameterType::Trigger), AnimatorParameterType::Trigger, 0, 0, true);
}
void Animator::ResetTrigger(const std::string& n) {
    SetValue(ParameterIndex(n, AnimatorParameterType::Trigger), AnimatorParameterType::Trigger, 0, 0, false);
}
// The getters return 0 or false for an unknown or mistyped parameter.
float Animator::GetFloat(const std::string& n) {
    const int i = ParameterIndex(n, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : values_[static_cast<size_t>(i)].f;
}
int Animator::GetInteger(const std::string& n) {
    const int i = ParameterIndex(n, AnimatorParameterType::Int);
    return i < 0 ? 0 : values_[static_cast<size_t>(i)].i;
}
bool Animator::GetBool(const std::string& n) {
    const int i = ParameterIndex(n, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
// The calls by id find the parameter through the hash map instead of by name, and then follow the
// same type rules.
void Animator::SetFloat(int id, float v) {
    SetValue(ParameterIndex(id, AnimatorParameterType::Float), AnimatorParameterType::Float, v, 0, false);
}
void Animator::SetInteger(int id, int v) {
    SetValue(ParameterIndex(id, AnimatorParameterType::Int), AnimatorParameterType::Int, 0, v, false);
}
void Animator::SetBool(int id, bool v) {
    SetValue(ParameterIndex(id, AnimatorParameterType::Bool), AnimatorParameterType::Bool, 0, 0, v);
}
void Animator::SetTrigger(int id) {
    SetValue(ParameterIndex(id, AnimatorParameterType::Trigger), AnimatorParameterType::Trigger, 0, 0, true);
}
void Animator::ResetTrigger(int id) {
    SetValue(ParameterIndex(id, AnimatorParameterType::Trigger), AnimatorParameterType::Trigger, 0, 0, false);
}
float Animator::GetFloat(int id) {
    const int i = ParameterIndex(id, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : values_[static_cast<size_t>(i)].f;
}
int Animator::GetInteger(int id) {
    const int i = ParameterIndex(id, AnimatorParameterType::Int);
    return i < 0 ? 0 : values_[static_cast<size_t>(i)].i;
}
bool Animator::GetBool(int id) {
    const int i = ParameterIndex(id, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// Asks the assigned controller, which may not be the active one yet, and gives no warning, so it
// suits a test before a set.
bool Animator::HasParameter(const std::string& name) const { return controller && controller->FindParameter(name) >= 0; }

// ---------------------------------------------------------------------------------------------
// States

int Animator::StateIndex(const std::string& name) {
    if (!EnsureRuntime()) {
        Warn("state:" + name, "Animator: no controller for state '" + name + "'");
        return -1;
    }
    const int i = active_->FindState(name);
    if (i < 0) Warn("state:" + name, "Animator: unknown state '" + name + "'");
    return i;
}

bool Animator::HasState(const std::string& name) const { return controller && controller->FindState(name) >= 0; }

// During a fade this is still the state being left; the target is in nextStateName until the fade
// ends. In a fade that was interrupted it is the earlier target.
bool Animator::IsInState(const std::string& name) const {
    return active_ && current_.state >= 0 && active_->states[static_cast<size_t>(current_.state)].name == name;
}

std::string Animator::currentStateName() const {
    if (!active_ || current_.state < 0) return {};
    return active_->states[static_cast<size_t>(current_.state)].name;
}

std::string Animator::nextStateName() const {
    if (!active_ || !fading_ || next_.state < 0) return {};
    return active_->states[static_cast<size_t>(next_.state)].name;
}

// Not wrapped: 2.25 means a quarter into the third pass. It goes on past 1 for clips that do not
// loop as well.
float Animator::normalizedTime() const { return current_.time; }

float Animator::transitionWeight() const {
    if (!fading_) return 0.0f;
    // The share of the target state: 0.1 seconds into a fade of 0.25 gives 0.4.
    return fadeDuration_ > 0.0f ? Mathf::Clamp01(fadeElapsed_ / fadeDuration_) : 1.0f;
}

void Animator::Play(const std::string& state, float normalized) {
    const int i = StateIndex(state);
    if (i < 0) return;
    // Previous and current time start equal, so events before the starting point are not fired.
    // Any fade is dropped and the pose cuts over.
    current_ = Run{i, normalized, normalized};
    fading_ = false;
    fromSnapshot_ = false;
}

void Animator::CrossFade(const std::string& state, float seconds) {
    const int i = StateIndex(state);
    if (i < 0) return;
    // Written as a negation so that a NaN counts as no duration, like zero and negative values.
    if (!(seconds > 0.0f)) {
        Play(state);
        return;
    }
    // Lets a caller ask for the same state every frame without restarting the fade each time.
    if (fading_ && next_.state == i) return;
    StartFade(i, seconds);
}

void Animator::StartFade(int state, float seconds) {
    if (!(seconds > 0.0f)) {
        current_ = Run{state, 0.0f, 0.0f};
        fading_ = false;
        fromSnapshot_ = false;
        return;
    }
    if (fading_) {
        // Interrupted: fade on from the pose as it stands.
        if (posed_) {
            snapshot_ = pose_;
            fromSnapshot_ = true;
        }
        // The former target takes the place of the current state. Its own pose is not blended
        // while a snapshot stands in for it, but its name and time remain.
        current_ = next_;
    }
    next_ = Run{state, 0.0f, 0.0f};
    fading_ = true;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = seconds;
}

// A blend tree takes its looping from its first child, so its clips should agree. A state with no
// clip counts as not looping.
bool Animator::StateLoops(int state) const {
    const AnimatorState& s = active_->states[static_cast<size_t>(state)];
    if (s.clip) return s.clip->loop;
    if (s.blendTree && !s.blendTree->children.empty() && s.blendTree->children.front().clip)
        return s.blendTree->children.front().clip->loop;
    return false;
}

// Breaks a state down into weighted clips. The fade weight multiplies the tree weight, so a state
// at 0.5 with a child at 0.4 gives that clip 0.2. All children share one normalized time, which
// keeps walk and run cycles of different lengths in step.
void Animator::StateContributions(const Run& run, float weight, std::vector<Contribution>& out) const {
    if (run.state < 0 || weight <= 0.0f) return;
    const AnimatorState& s = active_->states[static_cast<size_t>(run.state)];
    if (s.clip) {
        out.push_back({s.clip.get(), weight, run.time});
        return;
    }
    if (!s.blendTree) return;
    float value = 0.0f;
    const int p = active_->FindParameter(s.blendTree->parameter);
    // An unknown blend parameter leaves the value at 0.
    if (p >= 0) value = values_[static_cast<size_t>(p)].f;
    std::vector<float>& w = weightScratch_;
    s.blendTree->Weights(value, w);
    for (size_t i = 0; i < w.size(); ++i)
        if (w[i] > 0.0f && s.blendTree->children[i].clip)
            out.push_back({s.blendTree->children[i].clip.get(), weight * w[i], run.time});
}

// A weighted mean of the clip lengths: half of 1 second and half of 0.6 gives 0.8. It shifts with
// the blend parameter, so it is worked out again on each advance.
float Animator::StateLength(int state) const {
    std::vector<Contribution>& parts = lengthParts_;
    parts.clear();
    StateContributions(Run{state, 0.0f, 0.0f}, 1.0f, parts);
    float length = 0.0f;
    for (const auto& c : parts) length += c.weight * std::max(c.clip->length, 0.0f);
    return length;
}

// The state's speed, the animator's speed and the optional parameter are multiplied, so a zero in
// any of them holds the state still.
float Animator::StateSpeed(int state) const {
    const AnimatorState& s = active_->states[static_cast<size_t>(state)];
    float v = s.speed * speed;
    if (!s.speedParameter.empty()) {
        const int p = active_->FindParameter(s.speedParameter);
        if (p >= 0) v *= values_[static_cast<size_t>(p)].f;
    }
    return std::max(v, 0.0f); // no reverse play
}

void Animator::AdvanceRun(Run& run, float dt) const {
    // The old time is kept first, even when nothing advances, because CollectEvents takes the span
    // from prev to time as this frame's window.
    run.prev = run.time;
    if (run.state < 0) return;
    const float length = StateLength(run.state);
    if (length <= 1e-6f) {
        // A state without length counts as finished at once, so transitions waiting for its end
        // can go. A looping one stays where it is.
        if (!StateLoops(run.state)) run.time = std::max(run.time, 1.0f);
        return;
    }
    // Time is counted in passes of the clip: 0.1 seconds at speed 1.5 over a length of 0.6 adds
    // 0.25.
    run.time += dt * StateSpeed(run.state) / length;
}

// All conditions must hold, and an empty list holds. A condition on an unknown parameter blocks
// its transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const int p = active_->FindParameter(c.parameter);
        if (p < 0) return false;
        const AnimatorParameter& def = active_->parameters[static_cast<size_t>(p)];
        const Value& v = values_[static_cast<size_t>(p)];
        float number = 0.0f;
        switch (def.type) {
            case AnimatorParameterType::Float:
                number = v.f;
                break;
            case AnimatorParameterType::Int:
                number = static_cast<float>(v.i);
                break;
            default:
                number = v.b ? 1.0f : 0.0f;
                break;
        }
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = number != c.threshold;
                break;
        }
        // If and IfNot have no meaning for numbers, so such a condition never holds.
        if ((c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot) &&
            (def.type == AnimatorParameterType::Float || def.type == AnimatorParameterType::Int))
            ok = false;
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    if (!t.hasExitTime) return true;
    if (t.exitTime < 1.0f && StateLoops(current_.state)) {
        // Once in every loop, on the frame that passes the exit time.
        return std::floor(current_.time - t.exitTime) > std::floor(current_.prev - t.exitTime);
    }
    return current_.time >= t.exitTime;
}

// Starts at most one transition, and none while a fade runs. The first pass tries those that may
// leave any state, the second those from the current one, each in list order.
void Animator::EvaluateTransitions() {
    if (fading_ || current_.state < 0) return;
    const std::string& here = active_->states[static_cast<size_t>(current_.state)].name;
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : active_->transitions) {
            const bool any = t.from.empty();
            if (any != (pass == 0)) continue;
            if (!any && t.from != here) continue;
            const int to = active_->FindState(t.to);
            if (to < 0) {
                Warn("state:" + t.to, "Animator: transition to unknown state '" + t.to + "'");
                continue;
            }
            if (any && to == current_.state && !t.canTransitionToSelf) continue;
            if (!ConditionsHold(t) || !ExitTimeReached(t)) continue;
            // Triggers are used up only by the transition that is taken, so a refused one leaves
            // them set. The index is valid here because ConditionsHold turned down unknown
            // parameters.
            for (const AnimatorCondition& c : t.conditions) {
                const int p = active_->FindParameter(c.parameter);
                if (active_->parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger)
                    values_[static_cast<size_t>(p)].b = false;
            }
            StartFade(to, t.duration);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void Animator::CollectEvents(const Run& run, float weight, std::vector<Fired>& out) const {
    // A run that did not move has an empty window, so a paused state does not fire the same event
    // again.
    if (run.state < 0 || weight <= 0.0f || run.time <= run.prev) return;
    std::vector<Contribution>& parts = eventParts_;
    parts.clear();
    StateContributions(run, weight, parts);
    for (const Contribution& c : parts) {
        const AnimationClip& clip = *c.clip;
        for (const AnimationEvent& e : clip.events) {
            // An event placed beyond the clip's end is pulled back to the end.
            const float at = clip.length > 0.0f ? Mathf::Clamp01(e.time / clip.length) : 0.0f;
            int times = 0;
            if (clip.loop) {
                // Every k with prev <= k + at < time.
                const float first = std::ceil(run.prev - at);
                // For an event at 0.5 and a step from 0.4 to 1.6, first is 0 and last is 1, so it
                // fires twice. The window leaves out its end, and the next frame starts there, so
                // nothing is fired twice or missed at the seam.
                const float last = std::ceil(run.time - at) - 1.0f;
                times = static_cast<int>(std::clamp(last - first + 1.0f, 0.0f, float(kMaxLoopsPerFrame)));
            } else if (at >= 1.0f) {
                // An event at the very end fires on the frame that reaches 1. The half-open test
                // below would wait one frame more, and an exit transition could have left the
                // state by then.
                times = run.prev < 1.0f && run.time >= 1.0f ? 1 : 0;
            } else {
                times = run.prev <= at && at < run.time ? 1 : 0;
            }
            for (int k = 0; k < times; ++k) {
                Fired f{e};
                f.event.clipWeight = Mathf::Clamp01(c.weight);
                out.push_back(std::move(f));
            }
        }
    }
}

// Blends all parts into pose_, bone by bone. Weights need not add up to 1, since both channels are
// normalized by the total.
void Animator::SamplePose(const std::vector<Contribution>& parts, float snapshotWeight) {
    const size_t n = bones_.size();
    Scratch& k = scratch_;
    k.total.assign(n, 0.0f);
    k.rotations.assign(n, Quaternion::identity());
    k.positions.assign(n, Vector3::zero());
    auto add = [&](size_t b, const Quaternion& q, const Vector3& p, float w) {
        const float sum = k.total[b] + w;
        // A running mean: each rotation pulls the result by its share of the weight so far.
        // Weights 0.25, 0.25 and 0.5 give the first in full, then blends of 0.5 and 0.5.
        k.rotations[b] = k.total[b] <= 0.0f ? q : Quaternion::Slerp(k.rotations[b], q, w / sum);
        k.positions[b] += p * w;
        k.total[b] = sum;
    };
    // A snapshot whose size no longer matches the bone list is left out.
    if (snapshotWeight > 0.0f && snapshot_.rotations.size() == n)
        for (size_t b = 0; b < n; ++b) add(b, snapshot_.rotations[b], snapshot_.positions[b], snapshotWeight);

    k.clipRotations.resize(n);
    k.clipPositions.resize(n);
    for (const Contribution& c : parts) {
        for (size_t b = 0; b < n; ++b) {
            // Bones that a clip does not key take part with their rest pose, so fading to such a
            // clip brings them back to rest.
            k.clipRotations[b] = bones_[b].bindRotation;
            k.clipPositions[b] = bones_[b].bindPosition;
        }
        const float t = c.clip->ClipTime(c.time);
        const std::vector<int>& map = TrackMap(c.clip);
        for (size_t i = 0; i < c.clip->tracks.size() && i < map.size(); ++i) {
            if (map[i] < 0) continue;
            const BoneTrack& track = c.clip->tracks[i];
            const size_t b = static_cast<size_t>(map[i]);
            if (!track.rotations.empty()) k.clipRotations[b] = track.SampleRotation(t);
            if (!track.positions.empty()) k.clipPositions[b] = track.SamplePosition(t);
        }
        for (size_t b = 0; b < n; ++b) add(b, k.clipRotations[b], k.clipPositions[b], c.weight);
    }
    for (size_t b = 0; b < n; ++b) {
        // With no weight at all the bone falls back to its rest pose, which also avoids a division
        // by zero.
        if (k.total[b] <= 0.0f) {
            k.rotations[b] = bones_[b].bindRotation;
            k.positions[b] = bones_[b].bindPosition;
        } else {
            k.positions[b] /= k.total[b];
        }
    }
    // Swapping keeps both sets of buffers for reuse in the next frame.
    pose_.rotations.swap(k.rotations);
    pose_.positions.swap(k.positions);
    posed_ = true;
}

// Writes only animated channels, so a position that no clip keys stays under the control of other
// code. Bones whose transform is gone are skipped.
void Animator::WritePose() {
    for (size_t b = 0; b < bones_.size(); ++b) {
        Transform* t = bones_[b].transform.get();
        if (!t) continue;
        if (bones_[b].rotates) t->SetLocalRotation(pose_.rotations[b]);
        if (bones_[b].moves) t->SetLocalPosition(pose_.positions[b]);
    }
}

void Animator::Advance(float dt) {
    if (!EnsureRuntime()) return;
    // Turns negative and NaN steps into 0; the pose is still sampled and written.
    if (!(dt > 0.0f)) dt = 0.0f;

    // Time first: both states of a fade run on.
    AdvanceRun(current_, dt);
    if (fading_) {
        AdvanceRun(next_, dt);
        fadeElapsed_ += dt;
    }
    float w = transitionWeight();
    std::vector<Fired> fired;
    // While a snapshot is fading out, the current state adds nothing to the pose, so its events
    // stay silent too.
    CollectEvents(current_, fading_ ? (fromSnapshot_ ? 0.0f : 1.0f - w) : 1.0f, fired);
    if (fading_) CollectEvents(next_, w, fired);
    // Comes after the events, so both sides of the fade have fired for this frame. The small
    // margin absorbs rounding in the summed steps, which could otherwise cost an extra frame.
    if (fading_ && fadeElapsed_ + 1e-5f >= fadeDuration_) {
        current_ = next_;
        fading_ = false;
        fromSnapshot_ = false;
    }
    // Runs after a finished fade has been cleared, so the next transition can start in the same
    // frame.
    EvaluateTransitions();

    std::vector<Contribution>& parts = scratch_.parts;
    parts.clear();
    float snapshotWeight = 0.0f;
    if (fading_) {
        // Worked out again because a fade may have just begun. Its weight is then 0, and the first
        // frame still shows the old pose.
        w = transitionWeight();
        if (fromSnapshot_)
            snapshotWeight = 1.0f - w;
        else
            StateContributions(current_, 1.0f - w, parts);
        StateContributions(next_, w, parts);
    } else {
        StateContributions(current_, 1.0f, parts);
    }
    SamplePose(parts, snapshotWeight);
    WritePose();
    // Last, so listeners see the finished pose, and a Play or CrossFade from one of them takes
    // effect in the next frame.
    Dispatch(fired);
}

void Animator::Dispatch(std::vector<Fired>& fired) {
    if (fired.empty()) return;
    // Listeners are gathered before the first call, as a handler may add or remove components. The
    // Ref tells when one has been destroyed in the meantime.
    std::vector<std::pair<Ref<Component>, AnimationEventListener*>> listeners;
    for (const auto& c : gameObject()->components())
        if (auto* l = dynamic_cast<AnimationEventListener*>(c.get()); l && !c->IsDestroyPending())
            listeners.emplace_back(Ref<Component>(c.get()), l);
    for (const Fired& f : fired) {
        for (auto& [ref, listener] : listeners) {
            Component* c = ref.get();
            // Tested again before every call, because an earlier handler may have disabled or
            // destroyed this listener.
            if (!c || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
            // An exception is logged and kept here, so one failing handler does not cost the
            // others their events.
            try {
                listener->OnAnimationEvent(f.event);
            } catch (const std::exception& e) {
                Log::Error("Animation event " + f.event.functionName + " of " + c->name() + " failed: " + e.what());
            } catch (...) { Log::Error("Animation event " + f.event.functionName + " of " + c->name() + " failed"); }
        }
    }
}

} // namespace hideout
