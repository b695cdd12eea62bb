/*
 * Starts the game with chosen stored preferences and checks that the sound manager's music, effect
 * and click sources follow them, then follow the switch events and survive scene loads.
 * Preferences are written and saved before Start(), and the manager is fetched only after it, so
 * the checks see what it took from the store.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/GameConstant.h"
#include "match/GameEvents.h"
#include "platform/audio/AudioSource.h"

namespace hideout {
namespace {

using SoundTest = test::FlowFixture;

TEST_F(SoundTest, StoredStatusesSwitchMusicAndEffects) {
    struct Case {
        const char* key;
        int value;
        bool music, effects;
    };
    // Each row stores one key, so the other channel shows its default of on. For music 2 means off
    // just as 0 does.
    for (const Case c : {Case{"MusicStatus", 0, false, true}, Case{"MusicStatus", 2, false, true},
                         Case{"SoundStatus", 0, true, false}, Case{"SoundStatus", 1, true, true}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
        // Without this wipe the music value of an earlier row would still silence the music in the
        // SoundStatus rows.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.value);
        PlayerPrefs::Save();
        Start();
        SoundManager* sm = SoundManager::Instance();
        EXPECT_EQ(sm->bgAS->isPlaying(), c.music);
        EXPECT_EQ(sm->effectAS->enabled(), c.effects);
        EXPECT_EQ(sm->clickAS->enabled(), c.effects);
        // The menu's music start respects the status too.
        sm->PlayBGMusic(true);
        EXPECT_EQ(sm->bgAS->isPlaying(), c.music);
    }
}

TEST_F(SoundTest, StoredVolumesAndSwitchEvents) {
    GameConstant::SetCurrentVolume(40);
    GameConstant::SetCurrentSound(20);
    PlayerPrefs::Save();
    Start();
    SoundManager* sm = SoundManager::Instance();
    // Stored volumes are percentages: 40 becomes 0.4 for music, and 20 becomes 0.2 for both clicks
    // and effects.
    EXPECT_FLOAT_EQ(sm->bgAS->volume(), 0.4f);
    EXPECT_FLOAT_EQ(sm->clickAS->volume(), 0.2f);
    EXPECT_FLOAT_EQ(sm->effectAS->volume(), 0.2f);
    ASSERT_TRUE(sm->winSoundEffect && sm->loseSoundEffect && sm->bgAS->clip && sm->clickAS->clip);

    GameEvents::onMusicStateChange.Raise(false);
    EXPECT_FALSE(sm->bgAS->isPlaying());
    GameEvents::onSoundStateChange.Raise(false);
    sm->PlayPlayerWinSound();
    EXPECT_FALSE(sm->effectAS->isPlaying());
    GameEvents::onSoundStateChange.Raise(true);
    sm->PlayPlayerLoseSound();
    EXPECT_TRUE(sm->effectAS->isPlaying());
    EXPECT_EQ(sm->effectAS->clip, sm->loseSoundEffect);
}

TEST_F(SoundTest, LongLivedObjectsSurviveLoadsAndAreNotDuplicated) {
    SoundManager* sm = SoundManager::Instance();
    VelaLoading* vl = VelaLoading::Instance();
    t->engine().LoadScene("MainMenu"); // builds its own only when missing
    Frames(3);
    t->engine().LoadScene("Level");
    Frames(3);
    EXPECT_EQ(SoundManager::Instance(), sm);
    EXPECT_EQ(VelaLoading::Instance(), vl);
    int managers = 0;
    // Instance() would return the first manager even if a second existed, so the components
    // themselves are counted.
    for (auto& go : t->engine().objects()) managers += go->GetComponent<SoundManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

} // namespace
} // namespace hideout
