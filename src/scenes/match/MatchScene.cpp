/*
 * Assembles a match's objects around an already built level and returns pointers to them in a
 * MatchObjects. The score and the player come first, since the cameras hang on the player and the
 * seekers are handed both; the game mode follows and is given what was made before it. The
 * interface, placement, colour picker and flyover builders run last on the filled struct, so a
 * field they read has to be set before they are called. Level content is found by name, and a null
 * level root or a missing group leaves out its seekers or spawn points.
 */
#include "scenes/match/MatchScene.h"

#include <memory>
#include <string>

#include "cameras/CameraFraming.h"
#include "cameras/CameraHandler.h"
#include "flow/DesktopControls.h"
#include "match/GameMode.h"
#include "match/HideScore.h"
#include "match/ThirdPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "match/ThirdPersonInput.h"
#include "platform/paint/PaintBrush.h"
#include "platform/paint/Paintable.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/AssetPath.h"
#include "scenes/match/ColorPickerSetup.h"
#include "scenes/match/MatchInterface.h"
#include "scenes/match/OpeningFlyover.h"
#include "scenes/match/PlacementSetup.h"
#include "scenes/GameLayers.h"
#include "scenes/rigs/HumanoidRig.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelData.h"
#include "scenes/rigs/PlayerRig.h"
#include "scenes/rigs/Ragdoll.h"
#include "scenes/rigs/SeekerPrefab.h"
#include "scenes/rigs/SeekerRig.h"
#include "seekers/BulletPool.h"

namespace hideout {

namespace {

// Makes a mask with one layer set (layer 3 gives 8), to be combined with |. The index must stay
// within 0 to 31, as a wider shift of a 32-bit value is undefined.
uint32_t Bit(int layer) { return 1u << layer; }

// Passed to Overlook by the death camera's resolver. The camera's own offset of (0, 2.5, 3.5) is
// about 4.3 long, well above this.
constexpr float kDeathCamMinDistance = 1.5f;

// Null when the file has no asset path, so callers must cope with a missing sound.
std::shared_ptr<AudioClip> Sound(const std::string& file) {
    auto path = AssetPath("sounds/" + file);
    return path ? AudioClip::Load(*path) : nullptr;
}

ThirdPersonController* BuildPlayer(HideScore* hideScore) {
    GameObject* rig = BuildPlayerRig(nullptr);
    rig->SetName("Player");
    rig->SetTag("Player");
    auto* mover = rig->AddComponent<CharacterController>();
    // Half of the 1.8 height, so the capsule runs from the rig's origin at the feet up to 1.8.
    mover->SetCenter(Vector3(0.0f, 0.9f, 0.0f));
    mover->SetRadius(0.3f);
    mover->SetHeight(1.8f);
    mover->stepOffset = 0.3f;
    // Seekers walk round the character and never into it (they would shove it). They keep a
    // step away, so that an aimed gun stays in front of the character, not inside it.
    rig->AddComponent<NavMeshObstacle>()->radius = 0.9f;
    rig->AddComponent<ThirdPersonInput>();
    auto* player = rig->AddComponent<ThirdPersonController>();
    player->GroundLayers.value = Bit(GameLayers::Default) | Bit(GameLayers::Ground) | Bit(GameLayers::Wall) |
                                 Bit(GameLayers::HidingObjects) | Bit(GameLayers::MovementBlock);
    player->hideScore = hideScore;
    // A rig without a ragdoll is accepted; the two lists then stay as the controller made them.
    if (auto* ragdoll = rig->GetComponent<Ragdoll>()) {
        player->ragdollBodies = ragdoll->bodies();
        player->ragdollColliders = ragdoll->colliders();
    }
    // Paint shows as picked: each part's colour becomes the base of its paint texture and its
    // material turns white (the texture multiplies with it). The rig is awake already, so the
    // paintable has made its own material and texture by now.
    for (MeshFilter* part : rig->GetComponentsInChildren<MeshFilter>(true)) {
        // Has to be added before the material is fetched below, because the paintable swaps in its
        // own.
        auto* paintable = part->gameObject()->AddComponent<Paintable>();
        if (auto* renderer = part->GetComponent<MeshRenderer>())
            if (MaterialPtr material = renderer->material(); material && material->mainTexture) {
                // The colour must be read before white overwrites it, and Clear must follow the
                // new base colour to take it up. If the material kept its colour, a grey of 0.5
                // would show as 0.5 x 0.5 = 0.25.
                paintable->baseColor = material->color;
                material->color = Color::white();
                paintable->Clear();
            }
        // Outside the material test, so a part with no renderer or texture is listed too.
        player->paintableComponent.emplace_back(paintable);
    }
    player->LandingAudioClip = Sound("land.wav");
    // Clips that fail to load are left out, so the list may be shorter than three or empty, but
    // holds no nulls.
    for (const char* step : {"footstep1.wav", "footstep2.wav", "footstep3.wav"})
        if (auto clip = Sound(step)) player->FootstepAudioClips.push_back(clip);
    auto* controls = rig->AddComponent<DesktopControls>();
    controls->character = player;
    controls->input = rig->GetComponent<ThirdPersonInput>();
    return player;
}

VirtualCamera* MakeVirtualCamera(const char* name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<VirtualCamera>();
}

// The aim point and the confetti are children of the player and move with it; the cameras and the
// handler sit under the match root. The handler gets its references only at the end, once each
// camera exists.
CameraHandler* BuildCameras(Transform* player, Transform* root) {
    GameObject* main = GameObject::Create("Main Camera", root);
    main->SetTag("MainCamera");
    auto* camera = main->AddComponent<Camera>();
    camera->fieldOfView = 55.0f;
    camera->nearClipPlane = 0.05f; // little to cut when a prop stands beside the camera
    camera->farClipPlane = 300.0f;
    auto* brain = main->AddComponent<CameraBrain>();
    main->AddComponent<AudioListener>();

    // The point the cameras look at: the character's upper chest.
    GameObject* aim = GameObject::Create("CameraTarget", player);
    aim->transform()->SetLocalPosition(Vector3(0.0f, 1.4f, 0.0f));

    Transform* rigs = GameObject::Create("VirtualCameras", root)->transform();
    VirtualCamera* third = MakeVirtualCamera("ThirdPersonCamera", rigs);
    third->follow = aim->transform();
    third->lookAt = aim->transform();
    // Added to the aim point's 1.4, the 1.2 puts the camera 2.6 above the player's feet, 4.2 away
    // along z.
    third->followOffset = Vector3(0.0f, 1.2f, -4.2f);
    third->damping = Vector3(0.3f, 0.3f, 0.3f);

    VirtualCamera* placement = MakeVirtualCamera("PlacementCamera", rigs);
    placement->writableTransform = true;
    placement->lookAt = aim->transform();

    // The paint camera's own controller (added with the colour picker) writes its pose.
    VirtualCamera* paint = MakeVirtualCamera("PaintCamera", rigs);
    paint->writableTransform = true;
    // A starting pose only, computed once from where the player stands now. The position has to be
    // set before LookAt, which turns the camera from its current place.
    paint->transform()->SetPosition(player->position() + Vector3(0.0f, 2.5f, -3.0f));
    paint->transform()->LookAt(aim->transform()->position());

    // The death camera films the body where it falls, from a spot in front with nothing (walls,
    // props, a seeker) in between, and swings to it round the body.
    VirtualCamera* death = MakeVirtualCamera("DeathCamera", rigs);
    // The aim point keeps its place 1.4 above the player's origin, while a bone goes where the
    // skeleton goes. A rig without this bone falls back to the aim point.
    Transform* body = FindBone(player, "Hips");
    death->follow = aim->transform();
    death->lookAt = body ? body : aim->transform();
    death->followOffset = Vector3(0.0f, 2.5f, 3.5f); // in front, looking back at the character
    death->blendAroundLookAt = true;
    auto* deathCam = death->gameObject()->AddComponent<DeathCam>();
    deathCam->collisionLayers.value = Bit(GameLayers::Default) | Bit(GameLayers::Wall) | Bit(GameLayers::HidingObjects) |
                                      Bit(GameLayers::Enemy) | Bit(GameLayers::MovementBlock);
    // Moves the wanted offset from the follow point to the body: with pivot (0, 1.4, 0), wanted
    // (0, 3.9, 3.5) and the body at (1, 0.3, 0), the spot asked for is (1, 2.8, 3.5). The layer
    // mask is copied here, so later changes to the component's mask do not reach it. The bearing
    // is held by a shared pointer so that it lasts between calls and copies of the lambda use the
    // same one.
    death->collisionResolver = [subject = Ref<Transform>(death->lookAt.get()), layers = deathCam->collisionLayers.value,
                                bearing = std::make_shared<float>(0.0f)](const Vector3& pivot, const Vector3& wanted) {
        // Once the body is gone the reference yields null, and the framing falls back to the
        // pivot.
        const Transform* s = subject.get();
        const Vector3 centre = s ? s->position() : pivot;
        return CameraFraming::Overlook(centre, centre + (wanted - pivot), layers, kDeathCamMinDistance, *bearing);
    };

    GameObject* confettiObject = GameObject::Create("WinConfetti", player);
    confettiObject->transform()->SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
    confettiObject->transform()->SetLocalRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f)); // upwards
    auto* confetti = confettiObject->AddComponent<ParticleSystem>();
    // With no steady emission, the burst below is the sole source of particles.
    confetti->emissionRate = 0.0f;
    confetti->bursts = {{0.0f, 240}};
    confetti->startLifetime = ParticleRange(2.5f, 4.0f);
    confetti->startSpeed = ParticleRange(3.0f, 7.0f);
    confetti->startSize = ParticleRange(0.06f, 0.12f);
    confetti->coneAngle = 40.0f;
    confetti->gravityModifier = 0.35f;
    confetti->drag = 1.2f;
    confetti->tumble = true;
    confetti->angularVelocity = ParticleRange(-360.0f, 360.0f);
    confetti->startColors = {Color(0.98f, 0.33f, 0.36f, 1), Color(1.0f, 0.8f, 0.2f, 1), Color(0.3f, 0.8f, 0.45f, 1),
                             Color(0.3f, 0.6f, 1.0f, 1), Color(0.8f, 0.45f, 1.0f, 1)};

    auto* handler = GameObject::Create("CameraHandler", root)->AddComponent<CameraHandler>();
    handler->thirdPerson_cam = third;
    handler->placment_cam = placement;
    handler->painting_cam = paint;
    handler->death_cam = death;
    handler->_brain = brain;
    handler->winConfetti = confetti;
    // The death camera starts switched off; the other cameras keep the priority they were created
    // with.
    death->SetPriority(CameraHandler::kOff);
    return handler;
}

} // namespace

// Not everything lands under the match root: the player rig is built without a parent, and patrol
// routes go into the level's own seekers group. Cleanup that starts from `root` does not reach
// those.
MatchObjects BuildMatch(GameObject* levelRoot) {
    MatchObjects m;
    Transform* root = GameObject::Create("Match")->transform();
    m.root = root;

    m.hideScore = GameObject::Create("HideScore", root)->AddComponent<HideScore>();
    m.hideScore->hidingObjectsLayer.value = Bit(GameLayers::HidingObjects);
    m.player = BuildPlayer(m.hideScore);
    m.hideScore->playerController = m.player;
    m.hideScore->playerController3P = m.player;
    m.cameras = BuildCameras(m.player->transform(), root);

    m.thirdPersonCamera = m.cameras->thirdPerson_cam.get();
    m.placementCamera = m.cameras->placment_cam.get();
    m.paintCamera = m.cameras->painting_cam.get();

    GameObject* paintComponent = GameObject::Create("PaintComponent", root);
    paintComponent->AddComponent<PaintBrush>();
    // Switched off only after the brush is added; the game mode is handed the inactive object
    // further down.
    paintComponent->SetActive(false);
    m.paintComponent = paintComponent;

    // Seekers stand at their spawns and roam around them. A seeker given a fixed patrol has its
    // points moved to a route of their own, so that they stay where the level put them when it walks.
    if (Transform* seekers = levelRoot ? levelRoot->transform()->Find(LevelObjects::kSeekers) : nullptr) {
        BulletPool* pool = nullptr;
        // Walks a copy of the child list, because the loop adds route objects to this same group.
        // Walking the live list could break the iteration or take a route for a seeker.
        for (Transform* seeker : std::vector<Transform*>(seekers->children())) {
            Transform* route = nullptr;
            // Whatever children the seeker has at this moment count as patrol points, so the check
            // must come before BuildSeekerRig is given the seeker. Without children the route
            // stays null.
            if (!seeker->children().empty()) {
                route = GameObject::Create(seeker->gameObject()->name() + "Route", seekers)->transform();
                // A copy again, since each SetParent takes a point out of the list being walked.
                for (Transform* point : std::vector<Transform*>(seeker->children())) point->SetParent(route, true);
            }
            GameObject* body = BuildSeekerRig(seeker);
            auto* capsule = body->AddComponent<CapsuleCollider>();
            capsule->SetCenter(Vector3(0.0f, 0.9f, 0.0f));
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
            // Built once, at the first seeker; a level without seekers gets no pool.
            if (!pool) pool = BuildBulletPool(root);
            // A seeker for which MakeSeeker returns null is missing from the list, so positions in
            // `seekers` need not match the order of the level's group.
            if (EnemyAI* ai = MakeSeeker(seeker->gameObject(), body, {m.player->transform(), m.hideScore, route}))
                m.seekers.push_back(ai);
            // Keeps the first seeker's object, whether or not an AI was made for it; the game mode
            // receives it as its enemy.
            if (!m.seekerBody) m.seekerBody = seeker->gameObject();
        }
    }

    m.mode = GameObject::Create("GameMode", root)->AddComponent<GameMode>();
    m.mode->player = m.player;
    m.mode->playerAnimator = m.player->GetComponent<Animator>();
    m.mode->cameraHandler = m.cameras;
    m.mode->paintComponent = paintComponent;
    if (m.seekerBody) m.mode->enemy = m.seekerBody->transform();
    if (Transform* points = levelRoot ? levelRoot->transform()->Find(LevelObjects::kSpawnPoints) : nullptr)
        for (Transform* p : points->children()) m.mode->spawnPoints.emplace_back(p);

    // The match's interface, placement camera and colour picker.
    BuildMatchInterface(m);
    SetupPlacement(m);
    SetupColorPicker(m);
    BuildOpeningFlyover(m);
    return m;
}

} // namespace hideout
