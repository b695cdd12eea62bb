/*
 * Turns a fixed table of bones into a tree of objects and hangs coloured meshes on it, giving a
 * jointed character at rest. The same table answers queries for a bone's parent and rest position,
 * so those answers match what gets built. Building runs in two passes: the skeleton first, then
 * the body parts, which find their bones by name. Each part's offset is baked into its mesh, so a
 * moving bone carries its parts along.
 */
#include "scenes/rigs/HumanoidRig.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace hideout {

namespace {

struct BoneDef {
    const char* name;
    const char* parent;
    Vector3 position;
};

// A parent must come before its children, because BuildHumanoid looks it up among the bones
// already made. Down one leg the heights add up to 0.95 - 0.06 - 0.41 - 0.41 = 0.07, the ankle
// height that the foot and sole meshes are fitted to.
constexpr BoneDef kBones[] = {
    {"Hips", "", {0.0f, HumanoidBones::kHipsHeight, 0.0f}},
    {"Spine", "Hips", {0.0f, 0.1f, 0.0f}},
    {"Chest", "Spine", {0.0f, 0.16f, 0.0f}},
    {"Neck", "Chest", {0.0f, 0.24f, 0.0f}},
    {"Head", "Neck", {0.0f, 0.08f, 0.0f}},
    {"UpperArm.L", "Chest", {-0.2f, 0.2f, 0.0f}},
    {"LowerArm.L", "UpperArm.L", {0.0f, -0.27f, 0.0f}},
    {"Hand.L", "LowerArm.L", {0.0f, -0.25f, 0.0f}},
    {"UpperArm.R", "Chest", {0.2f, 0.2f, 0.0f}},
    {"LowerArm.R", "UpperArm.R", {0.0f, -0.27f, 0.0f}},
    {"Hand.R", "LowerArm.R", {0.0f, -0.25f, 0.0f}},
    {"UpperLeg.L", "Hips", {-0.1f, -0.06f, 0.0f}},
    {"LowerLeg.L", "UpperLeg.L", {0.0f, -0.41f, 0.0f}},
    {"Foot.L", "LowerLeg.L", {0.0f, -0.41f, 0.0f}},
    {"UpperLeg.R", "Hips", {0.1f, -0.06f, 0.0f}},
    {"LowerLeg.R", "UpperLeg.R", {0.0f, -0.41f, 0.0f}},
    {"Foot.R", "LowerLeg.R", {0.0f, -0.41f, 0.0f}},
};

// Gives null for an unknown name, which Parent turns into "" and BindPosition into zero. Parent
// thus answers the same for an unknown bone as for the hips.
const BoneDef* Find(const std::string& bone) {
    for (const BoneDef& b : kBones)
        if (bone == b.name) return &b;
    return nullptr;
}

// Searches depth first, without testing t itself. Body parts have names such as "Hips.Mesh", so
// they can't be mistaken for the bone they hang on.
Transform* FindBelow(Transform* t, const std::string& name) {
    for (Transform* child : t->children()) {
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

Matrix4x4 At(const Vector3& p, const Vector3& euler = Vector3::zero(), const Vector3& scale = Vector3::one()) {
    return Matrix4x4::TRS(p, Quaternion::Euler(euler), scale);
}

// A drawn part under a bone with a material of its own.
void Dress(Transform* bone, const std::string& name, MeshPtr mesh, const Color& color) {
    // The name has to be set before the mesh is moved into the filter below. Each call needs a
    // mesh of its own, since a shared one would be renamed.
    mesh->name = name;
    GameObject* go = GameObject::Create(name, bone);
    go->SetLayer(bone->gameObject()->layer());
    go->AddComponent<MeshFilter>(std::move(mesh));
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = color;
    material->smoothness = 0.25f;
    go->AddComponent<MeshRenderer>(material);
}

MeshPtr Part(const MeshPtr& shape, const Matrix4x4& placement) { return Primitives::Transformed(*shape, placement); }

// Appends a shape whose UVs are squeezed into a rectangle of the texture, so the pieces of one
// paintable mesh never share texels.
void AppendInRect(Mesh& into, const MeshPtr& shape, const Matrix4x4& placement, float u0, float v0, float u1, float v1) {
    // Works on a copy, so the caller's shape keeps its own UVs. With u0 = 0.26 and u1 = 0.49, a u
    // of 0.5 lands at 0.375.
    Mesh part = *shape;
    for (Vector2& uv : part.uv) uv = {u0 + (u1 - u0) * uv.x, v0 + (v1 - v0) * uv.y};
    Primitives::AppendTransformed(into, part, placement);
}

// Eyes, brows, nose, mouth and cheeks: vertex-coloured, drawn with a white material. Each piece
// gets its own cell of a 4 x 4 UV grid.
MeshPtr Face(const HumanoidLook& look) {
    auto face = std::make_shared<Mesh>();
    int cell = 0;
    auto add = [&](const MeshPtr& piece, const Matrix4x4& at) {
        // Cells fill row by row: with cell = 6, u is 0.5 and v is 0.25. The inset leaves a 0.02
        // gap between neighbours. A face takes 12 cells with stern brows and 13 otherwise, so at
        // most three more pieces fit the grid.
        const float u = 0.25f * static_cast<float>(cell % 4), v = 0.25f * static_cast<float>(cell / 4);
        AppendInRect(*face, piece, at, u + 0.01f, v + 0.01f, u + 0.24f, v + 0.24f);
        ++cell;
    };
    const Color white(0.98f, 0.98f, 0.97f, 1.0f);
    for (float side : {-1.0f, 1.0f}) {
        add(Primitives::Sphere(0.032f, 12, white), At({side * 0.056f, 0.135f, 0.128f}));
        add(Primitives::Sphere(0.019f, 10, look.eyes), At({side * 0.056f, 0.136f, 0.152f}));
        add(Primitives::Sphere(0.006f, 6, white), At({side * 0.056f + 0.007f, 0.145f, 0.168f}));
        // A positive angle about z lifts the +x end, and side mirrors it: stern brows have their
        // outer ends raised by 14 degrees, the others droop outward by 6.
        const float tilt = look.sternBrows ? side * 14.0f : side * -6.0f;
        add(Primitives::RoundedBox({0.05f, 0.012f, 0.014f}, 0.005f, 1, look.eyes),
            At({side * 0.058f, 0.19f, 0.132f}, {0.0f, 0.0f, tilt}));
        add(Primitives::Sphere(0.028f, 8, look.cheeks),
            At({side * 0.095f, 0.085f, 0.108f}, Vector3::zero(), {1.0f, 0.55f, 0.35f}));
    }
    add(Primitives::Sphere(0.022f, 8, look.skin), At({0.0f, 0.105f, 0.148f}, Vector3::zero(), {1.0f, 0.9f, 0.8f}));
    const Color mouth(0.55f, 0.22f, 0.2f, 1.0f);
    // Capsules stand along y, so 90 degrees lays them flat. The stern mouth is one straight bar;
    // the other is two short ones that overlap in the middle and rise outward by 18 degrees,
    // forming a smile.
    if (look.sternBrows)
        add(Primitives::Capsule(0.008f, 0.06f, 8, mouth), At({0.0f, 0.06f, 0.138f}, {0.0f, 0.0f, 90.0f}));
    else
        for (float side : {-1.0f, 1.0f})
            add(Primitives::Capsule(0.009f, 0.045f, 8, mouth),
                At({side * 0.016f, 0.058f, 0.138f}, {0.0f, 0.0f, 90.0f + side * 18.0f}));
    face->MarkChanged();
    return face;
}

} // namespace

const char* HumanoidBones::Parent(const std::string& bone) {
    const BoneDef* b = Find(bone);
    return b ? b->parent : "";
}

Vector3 HumanoidBones::BindPosition(const std::string& bone) {
    const BoneDef* b = Find(bone);
    return b ? b->position : Vector3::zero();
}

Transform* FindBone(Transform* rigRoot, const std::string& bone) { return rigRoot ? FindBelow(rigRoot, bone) : nullptr; }

GameObject* BuildHumanoid(const std::string& name, Transform* parent, const HumanoidLook& look) {
    GameObject* root = GameObject::Create(name, parent);
    Transform* r = root->transform();
    for (const BoneDef& b : kBones) {
        // An empty parent name, as the hips have, puts the bone straight under the root.
        Transform* under = *b.parent ? FindBelow(r, b.parent) : r;
        GameObject* bone = GameObject::Create(b.name, under);
        bone->SetLayer(root->layer());
        bone->transform()->SetLocalPosition(b.position);
    }
    auto bone = [&](const char* n) { return FindBelow(r, n); };

    Dress(bone("Hips"), "Hips.Mesh", Part(Primitives::RoundedBox({0.31f, 0.2f, 0.2f}, 0.07f, 3), At({0, -0.03f, 0})), look.pants);
    Dress(bone("Spine"), "Spine.Mesh", Part(Primitives::RoundedBox({0.32f, 0.22f, 0.195f}, 0.08f, 3), At({0, 0.07f, 0})),
          look.shirt);
    Dress(bone("Chest"), "Chest.Mesh", Part(Primitives::RoundedBox({0.37f, 0.27f, 0.22f}, 0.09f, 3), At({0, 0.12f, 0})),
          look.shirt);
    Dress(bone("Neck"), "Neck.Mesh", Part(Primitives::Cylinder(0.046f, 0.12f, 12), At({0, 0.04f, 0})), look.skin);
    Dress(bone("Head"), "Head.Mesh",
          Part(Primitives::Sphere(0.15f, 24), At({0, 0.12f, 0}, Vector3::zero(), {1.0f, 1.02f, 0.96f})), look.skin);
    Dress(bone("Head"), "Head.Face", Face(look), Color::white());
    if (look.cap) {
        // The dome takes the texture up to v = 0.7; brim and button share the strip above 0.72,
        // side by side with a gap from u = 0.6 to 0.62.
        auto cap = std::make_shared<Mesh>();
        AppendInRect(*cap, Primitives::Sphere(0.158f, 20), At({0, 0.15f, -0.01f}, Vector3::zero(), {1.0f, 0.78f, 1.0f}), 0, 0, 1,
                     0.7f);
        AppendInRect(*cap, Primitives::RoundedBox({0.24f, 0.022f, 0.15f}, 0.01f, 1), At({0, 0.2f, 0.17f}, {-10, 0, 0}), 0, 0.72f,
                     0.6f, 1);
        AppendInRect(*cap, Primitives::Sphere(0.018f, 8), At({0, 0.275f, 0}), 0.62f, 0.72f, 1, 1);
        Dress(bone("Head"), "Head.Cap", cap, look.capColor);
    } else {
        // Set up and back from the head's centre, the hair reaches z = 0.122 in front while the
        // head reaches 0.144, which leaves the face bare.
        auto hair = std::make_shared<Mesh>();
        AppendInRect(*hair, Primitives::Sphere(0.152f, 20), At({0, 0.165f, -0.03f}), 0, 0, 1, 0.7f);
        AppendInRect(*hair, Primitives::Sphere(0.06f, 10), At({0.05f, 0.28f, 0.05f}, {0, 0, -20}, {1.2f, 0.6f, 1.0f}), 0, 0.72f,
                     1, 1);
        Dress(bone("Head"), "Head.Hair", hair, look.hair);
    }
    if (look.belt)
        Dress(bone("Hips"), "Hips.Belt", Part(Primitives::RoundedBox({0.325f, 0.045f, 0.215f}, 0.02f, 1), At({0, 0.055f, 0})),
              look.beltColor);

    for (const char* side : {".L", ".R"}) {
        const std::string s = side;
        // The arm and leg capsules are longer than their bones, 0.33 against 0.27 here, so
        // neighbouring parts overlap and cover the joint when it bends.
        Dress(bone(("UpperArm" + s).c_str()), "UpperArm" + s + ".Mesh",
              Part(Primitives::Capsule(0.058f, 0.33f, 14), At({0, -0.13f, 0})), look.sleeves);
        Dress(bone(("LowerArm" + s).c_str()), "LowerArm" + s + ".Mesh",
              Part(Primitives::Capsule(0.048f, 0.3f, 14), At({0, -0.12f, 0})), look.skin);
        Dress(bone(("Hand" + s).c_str()), "Hand" + s + ".Mesh",
              Part(Primitives::Capsule(0.05f, 0.16f, 12), At({0, -0.065f, 0.005f}, Vector3::zero(), {1.0f, 1.0f, 0.72f})),
              look.hands);
        Dress(bone(("UpperLeg" + s).c_str()), "UpperLeg" + s + ".Mesh",
              Part(Primitives::Capsule(0.08f, 0.5f, 14), At({0, -0.2f, 0})), look.pants);
        Dress(bone(("LowerLeg" + s).c_str()), "LowerLeg" + s + ".Mesh",
              Part(Primitives::Capsule(0.063f, 0.46f, 14), At({0, -0.2f, 0})), look.lowerLegs);
        Dress(bone(("Foot" + s).c_str()), "Foot" + s + ".Mesh",
              Part(Primitives::RoundedBox({0.11f, 0.1f, 0.25f}, 0.045f, 3), At({0, -0.02f, 0.05f})), look.shoes);
        // With the ankle at 0.07, the underside comes to 0.07 - 0.058 - 0.013 = -0.001, level with
        // the root's ground plane.
        Dress(bone(("Foot" + s).c_str()), "Foot" + s + ".Sole",
              Part(Primitives::RoundedBox({0.116f, 0.026f, 0.256f}, 0.012f, 1), At({0, -0.058f, 0.05f})), look.soles);
    }
    return root;
}

} // namespace hideout
