/*
 * Checks how an audio source keeps time, reports its state and logs its plays, by stepping an
 * engine in fixed 0.125 s frames and reading the source between batches. The fixture tests start
 * from one source holding a one-second clip, so eight frames play it to its end. Plays are read
 * back from AudioDevice::History(), and the tests that index it rely on it being empty when they
 * begin. Distance gain is a static function of three numbers, so its table runs without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Binary-exact frames: clip lengths of whole eighths end on a known frame.
constexpr double kDt = 0.125;

// The engine is the first member, so it exists before the clip and before SetUp creates the
// speaker, and it is destroyed last. The source is a plain pointer that the fixture never deletes.
struct AudioSourceTest : ::testing::Test {
    test::TestEngine t{kDt};
    AudioClipPtr oneSecond = AudioClip::Create("beep", 1.0f);
    AudioSource* source = nullptr;

    void SetUp() override {
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = oneSecond;
    }
};

struct VolumeCase {
    float in, out;
};

TEST_F(AudioSourceTest, VolumeIsClampedAndNanIsSilent) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs its own expectation because it compares false with both limits, so a plain clamp
    // could let it through. The infinities land on the limits like other values out of range.
    for (VolumeCase c :
         {VolumeCase{0.25f, 0.25f}, {-0.5f, 0}, {1.5f, 1}, {inf, 1}, {-inf, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}}) {
        source->SetVolume(c.in);
        EXPECT_EQ(source->volume(), c.out) << c.in;
    }
}

TEST_F(AudioSourceTest, NonLoopingClipPlaysForItsLengthInGameTime) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Four frames give 4 * 0.125 = 0.5 s and seven give 0.875 s, still inside the clip. The eighth
    // reaches 1.0 s, which ends it and puts the time back to 0.
    t.Frames(4);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    t.Frames(3);
    EXPECT_TRUE(source->isPlaying());
    t.Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, ClipStandsStillAtTimeScaleZero) {
    source->Play();
    Time::setTimeScale(0);
    // Twenty frames are 2.5 s of unscaled time, enough to end the clip twice over if the source
    // ignored the time scale.
    t.Frames(20);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStart) {
    source->Play();
    t.Frames(7);
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    t.Frames(5); // would have ended without the restart
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.625f);
    // An assertion, not an expectation, because the next lines index entry 1. A restart is logged
    // as a play of its own.
    ASSERT_EQ(AudioDevice::History().size(), 2u);
    EXPECT_EQ(AudioDevice::History()[1].clip, "beep");
    EXPECT_EQ(AudioDevice::History()[1].kind, AudioPlay::Kind::Play);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndItsOneShots) {
    source->Play();
    // The one-shot is three seconds long, or 24 frames, so it would still sound after the last two
    // frames if Stop ended only the main clip.
    source->PlayOneShot(AudioClip::Create("extra", 3.0f), 0.5f);
    t.Frames(2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    t.Frames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotKeepsTheSourcePlayingWithoutTouchingItsClip) {
    source->PlayOneShot(AudioClip::Create("extra", 0.5f), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    ASSERT_EQ(AudioDevice::History().size(), 1u);
    EXPECT_EQ(AudioDevice::History()[0].kind, AudioPlay::Kind::OneShot);
    EXPECT_FLOAT_EQ(AudioDevice::History()[0].volume, 0.5f);
    // The half-second one-shot needs four frames; the fifth is margin.
    t.Frames(5);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWraps) {
    source->loop = true;
    source->Play();
    t.Frames(20); // 2.5 s
    EXPECT_TRUE(source->isPlaying());
    // 2.5 s into a one-second clip is two whole turns plus 0.5 s.
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    EXPECT_TRUE(AudioDevice::History()[0].loop);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceUntilResumed) {
    source->Play();
    t.Frames(4);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    // Five seconds pass, yet the source still reports playing and stays at 0.5 s. This differs
    // from pausing the source itself, which makes isPlaying() false.
    t.Frames(40);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    AudioListener::SetPause(false);
    // Three more frames bring the clip to 0.875 s and the fourth ends it, so no paused time was
    // added.
    t.Frames(3);
    EXPECT_TRUE(source->isPlaying());
    t.Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PausedSourceIsNotPlayingAndResumesWhereItWas) {
    source->Play();
    t.Frames(3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // The pause lasts 1.25 s, longer than the clip, while the position stays at 3 * 0.125 = 0.375
    // s.
    t.Frames(10);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.375f);
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothingAndDisablingStopsIt) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->PlayOneShot(oneSecond);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioDevice::History().size(), 1u); // only the play before it was disabled
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabled) {
    GameObject* go = GameObject::Create("Music");
    // The object is inactive before the source is added, so the clip can be set before the source
    // is first enabled. The test leaves playOnAwake at its default and so relies on that being
    // true.
    go->SetActive(false);
    auto* music = go->AddComponent<AudioSource>();
    music->clip = oneSecond;
    EXPECT_FALSE(music->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    music->playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, ClipAtPointPlaysFromATemporaryObjectThatRemovesItself) {
    AudioSource::PlayClipAtPoint(AudioClip::Create("step", 0.5f), Vector3(1, 2, 3), 0.4f);
    GameObject* temp = GameObject::Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(temp->GetComponent<AudioSource>()->isPlaying());
    ASSERT_EQ(AudioDevice::History().size(), 1u);
    const AudioPlay& play = AudioDevice::History()[0];
    EXPECT_EQ(play.kind, AudioPlay::Kind::AtPoint);
    EXPECT_EQ(play.clip, "step");
    EXPECT_FLOAT_EQ(play.volume, 0.4f);
    EXPECT_EQ(play.position, Vector3(1, 2, 3));
    // Counted while the temporary object is alive. Its clip ends after four frames and the other
    // two leave room for the removal, so the count must drop by exactly one.
    const size_t objects = t.engine().objectCount();
    t.Frames(6);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
    EXPECT_EQ(t.engine().objectCount(), objects - 1);
    AudioSource::PlayClipAtPoint(nullptr, Vector3(), 1); // no clip: nothing at all
    EXPECT_EQ(t.engine().objectCount(), objects - 1);
}

TEST_F(AudioSourceTest, SourceDestroyedWhilePlayingLeavesNothingBehind) {
    source->Play();
    Object::Destroy(source->gameObject());
    t.Frames(12); // the device must not step a freed source
    EXPECT_TRUE(AudioDevice::History().size() == 1u);
}

struct GainCase {
    float distance, minDistance, maxDistance, gain;
};

// The expected gain is minDistance / distance, with the distance held between the two limits: 2 /
// 8 = 0.25, and 1000 is held to 500, giving 1 / 500. A minDistance of 0 counts as 0.001, which
// keeps the gain above zero at a distance of 5.
TEST(AudioSourceGain, FallsWithDistanceBetweenItsLimits) {
    for (GainCase c : {GainCase{0, 1, 500, 1},
                       {1, 1, 500, 1},
                       {2, 1, 500, 0.5f},
                       {8, 2, 500, 0.25f},
                       {1000, 1, 500, 1.0f / 500},
                       {5, 0, 500, 1e-3f / 5}}) {
        EXPECT_NEAR(AudioSource::DistanceGain(c.distance, c.minDistance, c.maxDistance), c.gain, 1e-6f)
            << c.distance << " " << c.minDistance;
    }
}

} // namespace
} // namespace hideout
