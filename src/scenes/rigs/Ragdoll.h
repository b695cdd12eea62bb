#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

class Collider;
class GameObject;
class Rigidbody;

// The physical body of a humanoid rig: capsule and box bodies on the major bones, joined by
// cone-twist joints (shoulders, hips, spine, neck) and hinges (elbows, knees). Inactive, the
// bodies are kinematic and follow the animation with their colliders off; active, they fall
// under gravity with colliders on, and the rig's Animator and its CharacterController (on the
// rig or above it) are switched off. Whoever makes the bodies physical (this component or the
// character's own switch), the body never stands balanced on its feet: in the first fixed step
// after that the knees give way and the trunk tips forward, so it drops at once.
class Ragdoll final : public Component {
public:
    // Adds the bodies, colliders and joints to the bones under `rigRoot` (bones on the game's
    // "Ragdoll" layer) and a Ragdoll component, inactive, to `rigRoot`.
    static Ragdoll* Build(GameObject* rigRoot);

    void SetRagdollActive(bool active);
    bool ragdollActive() const { return active_; }

    const std::vector<Ref<Rigidbody>>& bodies() const { return bodies_; }
    const std::vector<Ref<Collider>>& colliders() const { return colliders_; }

protected:
    void FixedUpdate() override;

private:
    void Collapse();

    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Collider>> colliders_;
    bool active_ = false;
    bool wasPhysical_ = false;
};

} // namespace hideout
