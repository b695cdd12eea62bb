#pragma once
#include <array>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hideout {

class GameObject;
class Transform;

// The skeleton shared by the player and the seekers. In the bind pose every bone's local
// rotation is identity (axes as the world's, the character facing +z), arms hang at the sides and
// the feet stand on y = 0 of the rig's root.
struct HumanoidBones {
    static constexpr std::array<const char*, 17> kNames = {
        "Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm.L", "LowerArm.L", "Hand.L", "UpperArm.R",
        "LowerArm.R", "Hand.R", "UpperLeg.L", "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R",
    };
    // Parent bone name ("" for the rig's root) and bind local position of a bone.
    static const char* Parent(const std::string& bone);
    static Vector3 BindPosition(const std::string& bone);
    // Rest height of the hips above the feet.
    static constexpr float kHipsHeight = 0.95f;
};

// Colours and trimmings of one character.
struct HumanoidLook {
    Color skin{0.96f, 0.78f, 0.64f, 1.0f};
    Color hair{0.32f, 0.2f, 0.12f, 1.0f};
    Color shirt{0.95f, 0.46f, 0.36f, 1.0f};
    Color sleeves{0.95f, 0.46f, 0.36f, 1.0f};
    Color pants{0.22f, 0.3f, 0.48f, 1.0f};
    Color lowerLegs{0.96f, 0.78f, 0.64f, 1.0f}; // skin for shorts, cloth for trousers
    Color hands{0.96f, 0.78f, 0.64f, 1.0f};
    Color shoes{0.97f, 0.97f, 0.97f, 1.0f};
    Color soles{0.86f, 0.3f, 0.26f, 1.0f};
    Color eyes{0.16f, 0.12f, 0.1f, 1.0f};
    Color cheeks{0.98f, 0.6f, 0.58f, 1.0f};
    bool cap = false; // a cap with a brim instead of hair
    Color capColor{0.2f, 0.24f, 0.3f, 1.0f};
    bool belt = false;
    Color beltColor{0.12f, 0.12f, 0.12f, 1.0f};
    bool sternBrows = false;
};

// Builds the skeleton under a new object `name` and dresses it: each bone carries its body
// part as a child object "<Bone>.Mesh" (MeshFilter + MeshRenderer with its own material whose
// colour is the part's colour, a UV unwrap without overlaps), plus trimmings ("Head.Face",
// "Head.Hair" or "Head.Cap", "Foot.L.Sole"...). Returns the root; the bones sit below it.
GameObject* BuildHumanoid(const std::string& name, Transform* parent, const HumanoidLook& look);

// The bone of a rig by name (searched below the root), or null.
Transform* FindBone(Transform* rigRoot, const std::string& bone);

} // namespace hideout
