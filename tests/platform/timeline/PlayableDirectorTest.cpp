/*
 * Plays a small cutscene and checks that the director moves an object and a camera along keyed
 * paths, takes over the view, and gives it back when it stops. The fixture pairs an enabled
 * gameplay camera of priority 10 with a disabled fly camera of priority 0, so the brain's active
 * camera shows who holds the view. Start and stop notices are collected in order, and time moves
 * only through the test engine's frames. The last test samples a keyed path on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/timeline/PlayableDirector.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 64.0; // frames add up exactly

struct PlayableDirectorTest : ::testing::Test {
    test::TestEngine t{kFrame};
    PlayableDirector* director = nullptr;
    Transform* prop = nullptr;
    VirtualCamera* gameplayCam = nullptr;
    VirtualCamera* flyCam = nullptr;
    CameraBrain* brain = nullptr;
    std::vector<std::string> notices;

    void SetUp() override {
        auto* main = GameObject::Create("Main Camera");
        main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        // Without a blend a camera change is a cut, so the active camera can be compared straight
        // after it.
        brain->defaultBlendTime = 0;
        gameplayCam = GameObject::Create("Gameplay")->AddComponent<VirtualCamera>();
        gameplayCam->SetPriority(10);
        flyCam = GameObject::Create("Flyover")->AddComponent<VirtualCamera>();
        flyCam->SetPriority(0);
        flyCam->SetEnabled(false);
        prop = GameObject::Create("Prop")->transform();

        director = GameObject::Create("Cutscene")->AddComponent<PlayableDirector>();
        ObjectTrack object;
        object.target = prop;
        // This path ends at 2 s and the camera's at 4 s. The longer one sets the duration of 4 s,
        // and the object holds its last pose in between.
        object.path.keys = {{0, Vector3(0, 0, 0), Quaternion::identity()}, {2, Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0)}};
        CameraTrack camera;
        camera.camera = flyCam;
        camera.path.keys = {{0, Vector3(0, 10, 0), Quaternion::identity()}, {4, Vector3(0, 10, 40), Quaternion::identity()}};
        director->playableAsset.objectTracks.push_back(object);
        director->playableAsset.cameraTracks.push_back(camera);
        director->played.Subscribe(nullptr, this, [this](PlayableDirector*) { notices.push_back("played"); });
        director->stopped.Subscribe(nullptr, this, [this](PlayableDirector*) { notices.push_back("stopped"); });
        // One frame lets the brain settle on the gameplay camera before a test begins.
        t.Frames(1);
    }
};

TEST_F(PlayableDirectorTest, PlaysItsTracksAndGivesTheCameraBack) {
    EXPECT_DOUBLE_EQ(director->duration(), 4.0);
    EXPECT_EQ(brain->activeCamera(), gameplayCam);
    director->Play();
    director->Play(); // already playing: nothing
    EXPECT_EQ(notices, (std::vector<std::string>{"played"}));
    t.Seconds(1.0);
    EXPECT_NEAR(director->time(), 1.0, 1e-9);
    // One second is half of the object's 2 s path, so x is 5 and the turn is 45 degrees. It is a
    // quarter of the camera's 4 s path, so z is 40 / 4 = 10.
    EXPECT_NEAR(prop->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(prop->eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(flyCam->transform()->position().z, 10.0f, 1e-4f);
    EXPECT_EQ(brain->activeCamera(), flyCam);

    director->SetTime(3.0); // past the object's last key: it holds
    t.Frames(1);
    EXPECT_NEAR(prop->position().x, 10.0f, 1e-4f);
    // The frame after SetTime adds its own 1/64 s, so the camera stands slightly past 30, at about
    // 30.16.
    EXPECT_NEAR(flyCam->transform()->position().z, 30.0f + 40.0f * kFrame / 4.0f, 1e-3f);

    // Stopping sets the time back to 0 and restores the fly camera's priority and disabled state,
    // which hands the view to the gameplay camera.
    t.Seconds(1.1); // runs off the end and stops itself
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(director->time(), 0.0);
    EXPECT_EQ(notices, (std::vector<std::string>{"played", "stopped"}));
    EXPECT_EQ(flyCam->priority(), 0);
    EXPECT_FALSE(flyCam->enabled());
    EXPECT_EQ(brain->activeCamera(), gameplayCam);
    director->Stop(); // already stopped: no second notice
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(PlayableDirectorTest, TimeFollowsTheChosenClock) {
    Time::setTimeScale(0);
    director->Play();
    t.Seconds(1.0);
    EXPECT_EQ(director->time(), 0.0); // game time stands still
    director->Stop();
    director->useRealTime = true;
    // The time scale is still 0 here, so only the real-time clock can move the director.
    director->Play();
    t.Seconds(1.0);
    EXPECT_NEAR(director->time(), 1.0, 1e-9);
    Time::setTimeScale(1);
    // Deactivating its object stops it, with the notice.
    director->gameObject()->SetActive(false);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(notices.back(), "stopped");
}

TEST(KeyedPath, SamplesBetweenAndBeyondItsKeys) {
    KeyedPath path;
    Vector3 p;
    Quaternion q;
    // A path without keys reports false, so a caller must check the result before using the
    // outputs.
    EXPECT_FALSE(path.Sample(1, p, q));
    path.keys = {{1, Vector3(0, 0, 0), Quaternion::identity()},
                 {1, Vector3(4, 0, 0), Quaternion::identity()},
                 {3, Vector3(4, 2, 0), Quaternion::identity()}};
    // Times before the first key give the first key's pose, just as times after the last key give
    // the last.
    ASSERT_TRUE(path.Sample(0, p, q));
    EXPECT_EQ(p, Vector3(0, 0, 0));
    path.Sample(1.5, p, q); // a key repeated at one time jumps
    // At 1.5 s the sample lies a quarter of the way from the second key at 1 s to the key at 3 s.
    // x is 4 in both, and y is 2 * 0.25 = 0.5.
    EXPECT_NEAR(p.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    path.Sample(9, p, q);
    EXPECT_EQ(p, Vector3(4, 2, 0));
}

} // namespace
} // namespace hideout
