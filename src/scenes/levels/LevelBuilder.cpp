/*
 * Turns a checked level description into scene objects and a navigation mesh. Each prop goes
 * through PropFactory, and its model feeds both the bake, as world-space triangles, and the scene,
 * as a drawn mesh with colliders and a layer. BuildLevel bakes first and creates objects only once
 * the bake has succeeded. LevelNavSources runs the collecting step alone, so both functions have
 * to gather their sources the same way. A material cache lives for one build and is shared by the
 * floor and the props.
 */
#include "scenes/levels/LevelBuilder.h"

#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/PropFactory.h"

namespace hideout {

namespace {

// Scale is one because PropFactory has already sized the model. Position and yaw must match what
// Place gives the object, or the mesh is baked where the prop does not stand.
Matrix4x4 PropMatrix(const PropData& p) {
    return Matrix4x4::TRS(p.position, Quaternion::Euler(0.0f, p.yaw, 0.0f), Vector3::one());
}

// Transforms the eight corners rather than the box itself, so a yawed prop keeps its true outline
// in the bake instead of a larger axis-aligned one.
NavMeshBuildSource BoxSource(const Bounds& box, const Matrix4x4& m, bool walkable) {
    NavMeshBuildSource src;
    src.walkable = walkable;
    const Vector3 mn = box.min(), mx = box.max();
    // The bits of i choose min or max per axis: i = 6 has bits 2 and 4 set, which gives (mn.x,
    // mx.y, mx.z). The index list below depends on this numbering.
    for (int i = 0; i < 8; ++i)
        src.vertices.push_back(m.MultiplyPoint3x4({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z}));
    // Corner bits: 1 = +x, 2 = +y, 4 = +z. Clockwise seen from outside.
    src.indices = {2, 6, 7, 2, 7, 3,  // top
                   0, 1, 5, 0, 5, 4,  // bottom
                   4, 5, 7, 4, 7, 6,  // +z
                   0, 2, 3, 0, 3, 1,  // -z
                   1, 3, 7, 1, 7, 5,  // +x
                   0, 4, 6, 0, 6, 2}; // -x
    return src;
}

// Boxes and the convex collider are added independently of each other; the drawn mesh is used only
// when a walkable model has neither.
void AddSources(const PropModel& model, const Matrix4x4& m, std::vector<NavMeshBuildSource>& out) {
    if (!model.navigation) return;
    for (const Bounds& box : model.boxes) out.push_back(BoxSource(box, m, model.walkable));
    if (model.convexCollider) out.push_back(FromMesh(*model.convexCollider, m, model.walkable));
    // Walkable decoration without colliders (rugs) is walked on as drawn.
    if (model.walkable && model.boxes.empty() && !model.convexCollider && model.mesh)
        out.push_back(FromMesh(*model.mesh, m, true));
}

class MaterialCache {
public:
    // The material is shared, so changing it through one renderer changes every prop of that
    // smoothness in the level.
    MaterialPtr Get(float smoothness) {
        // operator[] inserts a null pointer for a new key, and the reference lets the code below
        // fill that entry in place.
        auto& m = byGloss_[smoothness];
        if (!m) {
            m = std::make_shared<Material>();
            m->name = "Prop";
            m->smoothness = smoothness;
        }
        return m;
    }

private:
    // Keys are compared as exact floats: 0.15f and 0.16f get separate materials, however alike
    // they look.
    std::map<float, MaterialPtr> byGloss_;
};

// Position and yaw are set relative to the parent, while the bake treats the same values as world
// space. The root and the group objects therefore have to stay unmoved and unrotated at the
// origin.
GameObject* Place(const std::string& name, Transform* parent, const PropModel& model, int layer, const Vector3& position,
                  float yaw, MaterialCache& materials) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    // A model without a mesh still gets its colliders, which is how an invisible prop blocks
    // movement.
    if (model.mesh) {
        go->AddComponent<MeshFilter>(model.mesh);
        auto* renderer = go->AddComponent<MeshRenderer>(materials.Get(model.smoothness));
        renderer->castShadows = model.castShadows;
    }
    for (const Bounds& box : model.boxes) {
        auto* collider = go->AddComponent<BoxCollider>();
        collider->SetCenter(box.center);
        collider->SetSize(box.size());
    }
    if (model.convexCollider) {
        auto* collider = go->AddComponent<MeshCollider>();
        collider->SetMesh(model.convexCollider);
        collider->SetConvex(true);
    }
    return go;
}

// The render settings are static and outlive the level, so each level has to set all of these
// again to replace those of the one before.
void ApplyLook(const LevelData& level, Transform* root) {
    RenderSettings::ambientLight = level.ambient;
    RenderSettings::sky = true;
    RenderSettings::skyColor = level.sky;
    RenderSettings::horizonColor = level.horizon;
    RenderSettings::backgroundColor = level.sky;

    GameObject* go = GameObject::Create(LevelObjects::kLight, root);
    go->transform()->SetLocalRotation(Quaternion::Euler(level.light.rotation));
    auto* light = go->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = level.light.color;
    light->intensity = level.light.intensity;
    light->shadows = level.light.shadows ? LightShadows::Soft : LightShadows::None;
}

} // namespace

std::vector<NavMeshBuildSource> LevelNavSources(const LevelData& level) {
    std::vector<NavMeshBuildSource> sources;
    AddSources(PropFactory::Floor(level.floor), Matrix4x4::identity(), sources);
    for (const PropData& p : level.props) AddSources(PropFactory::Build(p), PropMatrix(p), sources);
    return sources;
}

GameObject* BuildLevel(const LevelData& level, std::string* error) {
    // The props' models and the nav mesh first: a level whose mesh cannot be baked builds nothing.
    const PropModel floor = PropFactory::Floor(level.floor);
    // Kept in step with level.props: models[i] belongs to level.props[i], and the placing loop
    // below relies on that.
    std::vector<PropModel> models;
    models.reserve(level.props.size());
    std::vector<NavMeshBuildSource> sources;
    AddSources(floor, Matrix4x4::identity(), sources);
    for (const PropData& p : level.props) {
        models.push_back(PropFactory::Build(p));
        AddSources(models.back(), PropMatrix(p), sources);
    }
    std::string why;
    if (!Engine::Current().Service<NavMesh>().Bake(sources, {}, &why)) {
        if (error) *error = "the navigation mesh cannot be baked: " + why;
        return nullptr;
    }
    // The bake is done with the triangles; swapping them out before the objects are made keeps the
    // two from taking memory together.
    sources.clear();
    sources.shrink_to_fit();

    ApplyGameCollisionMatrix();
    Engine::BuildScope scope;
    MaterialCache materials;

    GameObject* root = GameObject::Create(LevelObjects::kRoot);
    Transform* rt = root->transform();

    Place(LevelObjects::kFloor, rt, floor, GameLayers::Ground, Vector3::zero(), 0.0f, materials);

    Transform* walls = GameObject::Create(LevelObjects::kWalls, rt)->transform();
    Transform* props = GameObject::Create(LevelObjects::kProps, rt)->transform();
    for (size_t i = 0; i < level.props.size(); ++i) {
        const PropData& p = level.props[i];
        // The kind decides only the parent. The layer comes from the level data, for walls as
        // well.
        Place(p.name, p.kind == PropKind::Wall ? walls : props, models[i], p.layer, p.position, p.yaw, materials);
    }

    ApplyLook(level, rt);

    Transform* spawns = GameObject::Create(LevelObjects::kSpawnPoints, rt)->transform();
    for (size_t i = 0; i < level.spawnPoints.size(); ++i) {
        GameObject* sp = GameObject::Create("SpawnPoint" + std::to_string(i), spawns);
        sp->transform()->SetLocalPosition(level.spawnPoints[i].position);
        sp->transform()->SetLocalRotation(Quaternion::Euler(0.0f, level.spawnPoints[i].yaw, 0.0f));
    }
    Transform* seekers = GameObject::Create(LevelObjects::kSeekers, rt)->transform();
    for (size_t i = 0; i < level.seekers.size(); ++i) {
        GameObject* s = GameObject::Create("Seeker" + std::to_string(i), seekers);
        s->transform()->SetLocalPosition(level.seekers[i].spawn);
        for (size_t r = 0; r < level.seekers[i].roam.size(); ++r) {
            GameObject* point = GameObject::Create(LevelObjects::kRoamPoint + std::to_string(r), s->transform());
            // Roam points are world positions, unlike the local ones above. Set locally under a
            // seeker at (5, 0, 0), the point (3, 0, 0) would end up at (8, 0, 0).
            point->transform()->SetPosition(level.seekers[i].roam[r]);
        }
    }

    // This needs the mesh baked above. A spawn point off the mesh only logs a warning and the
    // level is still returned; seeker and roam points are not checked here.
    for (size_t i = 0; i < level.spawnPoints.size(); ++i) {
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(level.spawnPoints[i].position, hit, 1.0f))
            Log::Warning("Level " + level.name + ": spawn point " + std::to_string(i) + " is off the navigation mesh");
    }
    return root;
}

} // namespace hideout
