/*
 * Checks audio clips as files and as sound. WAV bytes are built in memory, damaged where a case
 * needs it, written to a temporary folder and loaded; a failed load must give null and an error
 * line in the captured log. The game's own sounds are held to limits on length, format and size.
 * The last test opens the real mixer and counts its busy channels from frame to frame, because a
 * clip played for the first time is decoded only after the call returns.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

std::filesystem::path Sounds() {
    const char* root = std::getenv("HIDEOUT_SOURCE_DIR");
    // Without the variable the path is relative to the working directory, which then has to be the
    // source root.
    return std::filesystem::path(root ? root : ".") / "assets" / "sounds";
}

// RIFF numbers are little-endian. Shifting the bytes out low one first gives that order on any
// host.
void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A PCM WAV with `frames` silent sample frames; an extra chunk before "fmt " tests the chunk walk.
std::string Wav(int rate, int channels, int bits, uint32_t frames) {
    // Bytes in one frame across all channels: 2 channels of 16 bits make 4.
    const uint32_t block = uint32_t(channels * bits / 8);
    std::string data(frames * block, '\0');
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header and counts "WAVE", the LIST chunk with its
    // pad byte, the fmt chunk and the data chunk. For 11025 mono 16-bit frames that is 4 + 12 + 24
    // + 8 + 22050 = 22098.
    Put32(s, uint32_t(4 + (8 + 3 + 1) + (8 + 16) + 8 + data.size()));
    s += "WAVE";
    s += "LIST";
    // The stated size is the 3 bytes of content; the pad byte is not counted, so a reader has to
    // skip it by itself.
    Put32(s, 3);
    s += "abc";
    s += '\0'; // pad byte of the odd-sized chunk
    s += "fmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, uint32_t(channels));
    Put32(s, uint32_t(rate));
    Put32(s, uint32_t(rate) * block);
    Put16(s, block);
    Put16(s, uint32_t(bits));
    s += "data";
    Put32(s, uint32_t(data.size()));
    return s + data;
}

// An error line that mentions `text`.
bool LoggedError(const Log::Capture& log, std::string_view text) {
    for (const Log::Line& l : log.Lines())
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

struct ClipFileTest : ::testing::Test {
    test::TestEngine t;
    test::TempDir dir;
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        EXPECT_TRUE(FileUtil::WriteFileAtomic(dir / name, bytes));
        return dir / name;
    }
};

TEST_F(ClipFileTest, WavHeaderGivesNameLengthAndFormat) {
    auto clip = AudioClip::Load(Write("tone.wav", Wav(22050, 1, 16, 11025)));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 11025);
}

TEST_F(ClipFileTest, TruncatedDataCountsOnlyWhatTheFileHolds) {
    std::string bytes = Wav(8000, 2, 16, 8000); // 1 s claimed
    // A frame is 4 bytes, so 2000 of the 8000 frames remain, while the header goes on claiming all
    // of them. 2000 / 8000 = 0.25 s.
    bytes.resize(bytes.size() - 4 * 6000);      // 0.25 s left
    auto clip = AudioClip::Load(Write("cut.wav", bytes));
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
}

// A file to write and a fragment that the resulting error line must contain.
struct BadFile {
    const char* name;
    std::string bytes;
    const char* logged;
};

TEST_F(ClipFileTest, MissingOrBrokenFilesGiveNullAndAnError) {
    std::string noData = Wav(22050, 1, 16, 10);
    // Ten mono 16-bit frames are 20 bytes, and the chunk header is 8 more.
    noData.resize(noData.size() - 20 - 8); // drop the data chunk
    std::string badFormat = Wav(22050, 1, 16, 10);
    // RIFF header 4 + 4, "WAVE" 4, LIST chunk 12, fmt header 8 and format tag 2 give offset 34,
    // the low byte of the channel count.
    badFormat[4 + 4 + 4 + 12 + 8 + 2] = 9; // nine channels
    // The short file has 11 bytes, one less than a full RIFF/WAVE header. The fake Ogg passes an
    // explicit length because its bytes include a zero, which would otherwise end the string.
    const BadFile cases[] = {
        {"garbage.wav", "this is not a sound file at all", "not a WAV or OGG file"},
        {"empty.wav", "", "not a WAV or OGG file"},
        {"short.wav", "RIFFxxxxWAV", "not a WAVE file"},
        {"nodata.wav", noData, "no data chunk"},
        {"badformat.wav", badFormat, "bad format values"},
        {"fake.ogg", std::string("OggS\0\x02", 6) + std::string(200, 'x'), "not an Ogg Vorbis stream"},
    };
    for (const BadFile& c : cases) {
        // A new capture for each file, so an error from an earlier case cannot satisfy a later
        // one.
        Log::Capture log;
        EXPECT_EQ(AudioClip::Load(Write(c.name, c.bytes)), nullptr) << c.name;
        EXPECT_TRUE(LoggedError(log, c.logged)) << c.name;
    }
    Log::Capture log;
    EXPECT_EQ(AudioClip::Load(dir / "absent.wav"), nullptr);
    EXPECT_TRUE(LoggedError(log, "cannot read"));
}

// The length bounds are inclusive, while the file size must stay below maxBytes.
struct Asset {
    const char* file;
    float minLength, maxLength;
    uintmax_t maxBytes;
};

const Asset kAssets[] = {
    {"click.wav", 0.02f, 0.2f, 100'000},     {"footstep1.wav", 0.05f, 0.5f, 100'000}, {"footstep2.wav", 0.05f, 0.5f, 100'000},
    {"footstep3.wav", 0.05f, 0.5f, 100'000}, {"land.wav", 0.1f, 0.8f, 100'000},       {"gunshot.wav", 0.2f, 1.5f, 100'000},
    {"win.wav", 0.8f, 4.0f, 100'000},        {"lose.wav", 0.8f, 4.0f, 100'000},       {"music_loop.ogg", 8.0f, 60.0f, 400'000},
};

TEST_F(ClipFileTest, GameSoundsLoadAsSmallMonoFiles) {
    for (const Asset& a : kAssets) {
        const auto path = Sounds() / a.file;
        auto clip = AudioClip::Load(path);
        ASSERT_NE(clip, nullptr) << a.file;
        EXPECT_EQ(clip->channels(), 1) << a.file;
        EXPECT_EQ(clip->frequency(), 22050) << a.file;
        EXPECT_GE(clip->length(), a.minLength) << a.file;
        EXPECT_LE(clip->length(), a.maxLength) << a.file;
        EXPECT_LT(std::filesystem::file_size(path), a.maxBytes) << a.file;
    }
}

TEST(ClipMadeInCode, RefusesNonsenseLengths) {
    EXPECT_FLOAT_EQ(AudioClip::Create("a", 0.5f)->length(), 0.5f);
    EXPECT_EQ(AudioClip::Create("b", -1.0f)->length(), 0.0f);
    // NaN compares false with everything, so a plain test for a negative length would let it
    // through.
    EXPECT_EQ(AudioClip::Create("c", std::numeric_limits<float>::quiet_NaN())->length(), 0.0f);
}

// The output is real SDL_mixer on the dummy driver (CTest sets SDL_AUDIODRIVER=dummy).
TEST(AudioDeviceOutput, OpensOnTheDummyDriverAndPlaysDecodedClips) {
    // The last argument of 0 keeps a driver that is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::TestEngine t(0.125);
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_TRUE(AudioDevice::Open()); // again: still the one output
    {
        Log::Capture log;
        test::TempDir dir;
        // A header we read but SDL_mixer may not decode: no sound and an error when played, no crash.
        std::string bytes = Wav(22050, 1, 16, 100);
        // Cuts the 200 data bytes to 50, so the chunk claims more than the file holds; the next
        // line also falsifies the RIFF size.
        bytes.resize(bytes.size() - 150);
        bytes[4] = '\x7f';
        ASSERT_TRUE(FileUtil::WriteFileAtomic(dir / "odd.wav", bytes));
        if (auto odd = AudioClip::Load(dir / "odd.wav")) {
            auto* player = GameObject::Create("Odd")->AddComponent<AudioSource>();
            player->PlayOneShot(odd);
            t.Frames(1);
            // Both outcomes are accepted here, decoded or refused. The Stop after it keeps this
            // sound out of the exact counts below.
            EXPECT_LE(Mix_Playing(-1), 1);
            player->Stop();
        }
    }
    // Taken after the odd clip, so the total at the end counts only the plays from here on.
    const size_t playsBefore = AudioDevice::History().size();
    auto music = AudioClip::Load(Sounds() / "music_loop.ogg");
    auto shot = AudioClip::Load(Sounds() / "gunshot.wav");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(shot, nullptr);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = music;
    source->loop = true;
    source->Play();
    source->PlayOneShot(shot, 0.5f);
    AudioSource::PlayClipAtPoint(shot, Vector3(3, 0, 0), 1);
    // Not decoded yet: nothing waits for the decode in this frame; all three sound from the next.
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The source counts as playing from the call to Play, before the mixer has a channel for it.
    EXPECT_TRUE(source->isPlaying());
    t.Frames(1);
    EXPECT_EQ(Mix_Playing(-1), 3);
    // Decoded now: a play starts at once, and a play stopped before its decode never sounds.
    auto* quick = GameObject::Create("Quick")->AddComponent<AudioSource>();
    quick->PlayOneShot(shot);
    EXPECT_EQ(Mix_Playing(-1), 4);
    quick->Stop();
    auto click = AudioClip::Load(Sounds() / "click.wav");
    ASSERT_NE(click, nullptr);
    quick->PlayOneShot(click);
    // The click has not been played before, so its decode is still pending. Stopping now must drop
    // the waiting play, and the count stays at 3 after the frame.
    quick->Stop();
    t.Frames(1);
    EXPECT_EQ(Mix_Playing(-1), 3);
    // Eight frames of 0.125 s are one second. The shots may or may not have ended by then, so only
    // the looping music is required.
    t.Frames(8);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GE(Mix_Playing(-1), 1); // the music loops on
    source->SetVolume(0.2f);
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_TRUE(source->isPlaying()); // tracked on without the output
    ASSERT_TRUE(AudioDevice::Open()); // reopened: clips decode again for the new output
    source->Play();
    t.Frames(1);
    // Only the music was started again; the sounds cut off by Close do not come back.
    EXPECT_EQ(Mix_Playing(-1), 1);
    t.Frames(2);
    // Play, one-shot, clip at point, the quick shot, the click stopped before it sounded, and the
    // Play after reopening.
    EXPECT_EQ(AudioDevice::History().size() - playsBefore, 6u);
}

} // namespace
} // namespace hideout
