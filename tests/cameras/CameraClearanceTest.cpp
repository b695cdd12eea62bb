#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "cameras/CameraFraming.h"
#include "match/ThirdPersonController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/timeline/PlayableDirector.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/match/MatchScene.h"
#include "support/GameSandbox.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

constexpr uint32_t kSolid = (1u << GameLayers::Default) | (1u << GameLayers::Ground) | (1u << GameLayers::Wall) |
                            (1u << GameLayers::HidingObjects);

// A match in `level` with its third-person camera live, the player at spawn `spawn`.
struct LevelMatch : test::GameSandbox {
    MatchObjects m;

    explicit LevelMatch(int spawn, const char* level = "House") {
        PlayerPrefs::SetInt("PlayerSpawnIndex", spawn);
        Engine::BuildScope scope;
        m = BuildMatch(BuildLevelScene(level));
    }
    OrbitalFollow* orbit() const { return m.thirdPersonCamera->GetComponent<OrbitalFollow>(); }
};

// How close the near plane of the main camera comes to anything solid: the least distance from a
// grid of points over its rectangle (none may be inside, and nothing may stand between the eye
// and them).
float NearPlaneClearance(const Camera& cam) {
    const Vector3 eye = cam.transform()->position();
    const Quaternion turn = cam.transform()->rotation();
    const float n = cam.nearClipPlane;
    const float halfHeight = n * std::tan(0.5f * cam.fieldOfView * Mathf::Deg2Rad), halfWidth = halfHeight * cam.aspect();
    float least = 1.0f;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 4; ++j) {
            const Vector3 p = eye + turn * Vector3((i / 4.0f - 1.0f) * halfWidth, (j / 2.0f - 1.0f) * halfHeight, n);
            RaycastHit hit;
            if (Physics::Raycast(eye, (p - eye).normalized(), hit, (p - eye).magnitude(), kSolid)) return 0.0f;
            float r = 0.0f;
            while (r < least && !Physics::CheckSphere(p, r + 0.005f, kSolid)) r += 0.005f;
            least = std::min(least, r);
        }
    return least;
}

TEST(NearPlaneReach, CoversTheCornersAtTheWidestAspect) {
    EXPECT_NEAR(CameraFraming::NearPlaneReach(1.0f, 90.0f, 1.0f), std::sqrt(3.0f), 1e-4f);
    const float wide = CameraFraming::NearPlaneReach(0.1f, 55.0f, 2560.0f / 1080.0f);
    EXPECT_GT(CameraFraming::ProbeRadiusFor(0.1f, 55.0f, 16.0f / 9.0f), wide + 0.1f) << "the widest screen counts";
    EXPECT_GE(CameraFraming::ProbeRadiusFor(0.01f, 30.0f, 1.0f), CameraFraming::kProbeRadius);
}

// On a 21:9 screen the camera pressed against a wall beside the character keeps the whole of its
// near plane clear of the wall, whichever way it turns along it.
TEST(ThirdPersonCamera, BesideAWallAt21To9TheNearPlaneStaysClear) {
    LevelMatch house(2);
    Screen::SetSize(2560, 1080);
    house.t->Frames(3);
    Transform* player = house.m.player->transform();
    // A wall at the character's right shoulder.
    GameObject* wall = GameObject::Create("TestWall");
    wall->SetLayer(GameLayers::Wall);
    wall->transform()->SetPosition(player->position() + Vector3(0.75f, 1.4f, 0.0f));
    wall->AddComponent<BoxCollider>(Vector3(0.2f, 2.8f, 6.0f));
    house.t->Frames(1);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    float least = 1.0f;
    for (float yaw = -180.0f; yaw < 180.0f; yaw += 7.5f)
        for (float pitch : {-10.0f, 15.0f, 40.0f}) {
            house.orbit()->horizontal.value = yaw;
            house.orbit()->vertical.value = pitch;
            house.m.thirdPersonCamera->CancelDamping();
            house.t->Frames(1);
            const float clear = NearPlaneClearance(*cam);
            EXPECT_GE(clear, 0.1f) << "yaw " << yaw << " pitch " << pitch;
            least = std::min(least, clear);
        }
    EXPECT_LT(least, 0.5f) << "the wall pressed the camera in";
}

// The opening flyover and the blend after it, to the third-person camera behind the character
// (in House it comes down into a corridor between walls): no sampled position is inside a
// collider, and no wall stands between two samples.
TEST(ThirdPersonCamera, TheBlendAfterTheFlyoverGoesRoundWalls) {
    for (const char* level : {"House", "Garden", "Warehouse"})
        for (int spawn = 0; spawn < 6; ++spawn) {
            SCOPED_TRACE(std::string(level) + " spawn " + std::to_string(spawn));
            LevelMatch house(spawn, level);
            house.t->Frames(3);
            GameObject* flyover = nullptr;
            for (const auto& go : Engine::Current().objects())
                if (go->name() == "OpeningFlyover") flyover = go.get();
            ASSERT_NE(flyover, nullptr);
            auto* director = flyover->GetComponent<PlayableDirector>();
            director->Play();
            house.t->Frames(1);
            while (director->isPlaying()) house.t->Frames(1);
            auto* brain = Camera::main()->GetComponent<CameraBrain>();
            ASSERT_NE(brain, nullptr);
            house.t->Frames(1);
            ASSERT_TRUE(brain->isBlending());
            Vector3 last = brain->currentPose().position;
            int samples = 0;
            while (brain->isBlending() && samples < 400) {
                house.t->Frames(1);
                const Vector3 at = brain->currentPose().position;
                EXPECT_FALSE(Physics::CheckSphere(at, 0.05f, kSolid)) << "inside a collider at sample " << samples;
                const Vector3 step = at - last;
                RaycastHit hit;
                if (step.magnitude() > 1e-4f) {
                    EXPECT_FALSE(Physics::Raycast(last, step.normalized(), hit, step.magnitude(), kSolid))
                        << "through a wall at sample " << samples;
                }
                last = at;
                ++samples;
            }
            EXPECT_GT(samples, 60) << "a two-second blend";
        }
}

} // namespace
} // namespace hideout
