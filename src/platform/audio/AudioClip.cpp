/*
 * Finds the length and format of a sound from its file headers, without decoding samples. Load
 * picks a parser by the first four bytes; the parser fills a SoundInfo and returns null on success
 * or the reason for the failure, which Load logs. Create makes a clip without a path, which the
 * audio device takes as nothing to decode.
 */
#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

namespace hideout {
namespace {

constexpr std::uintmax_t kMaxClipBytes = 32ull * 1024 * 1024;

struct SoundInfo {
    int frequency = 0;
    int channels = 0;
    int64_t samples = 0;
};

// Little-endian reads put together byte by byte, so they work at odd offsets and on any host. The
// uint8_t casts stop bytes above 127 from being sign-extended. The caller must have checked that
// the bytes are there.
uint32_t U16(std::string_view b, size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; }
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
uint64_t U64(std::string_view b, size_t at) { return uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32; }

// The lower bounds matter to later code too: they keep the frequency and channel count from being
// zero where they end up in a divisor.
bool ValidFormat(int channels, int64_t frequency) {
    return channels >= 1 && channels <= 8 && frequency >= 1000 && frequency <= 384000;
}

// RIFF/WAVE: the "fmt " chunk gives the format, the "data" chunk the samples (cut to what the file holds).
const char* ParseWav(std::string_view b, SoundInfo& out) {
    if (b.size() < 12 || b.substr(8, 4) != "WAVE") return "not a WAVE file";
    bool haveFormat = false, haveData = false;
    uint32_t blockAlign = 0;
    uint64_t dataBytes = 0;
    // Positions are 64-bit so that adding a 32-bit chunk length cannot wrap round and send the
    // walk backwards.
    uint64_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::string_view id = b.substr(pos, 4);
        const uint64_t len = U32(b, pos + 4);
        const uint64_t body = pos + 8;
        if (id == "fmt ") {
            if (len < 16 || body + 16 > b.size()) return "short format chunk";
            const uint32_t tag = U16(b, body);
            const uint32_t bits = U16(b, body + 14);
            out.channels = int(U16(b, body + 2));
            // Capped so that the conversion to int cannot turn negative; a capped rate is still
            // rejected by ValidFormat.
            out.frequency = int(std::min<uint32_t>(U32(b, body + 4), 1u << 30));
            blockAlign = U16(b, body + 12);
            if (tag != 1 && tag != 3 && tag != 0xFFFE) return "unsupported sample encoding";
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return "unsupported sample size";
            // 16-bit stereo needs a block of 2 * 16 / 8 = 4 bytes. Passing this check also means
            // blockAlign is not zero for the division at the end.
            if (!ValidFormat(out.channels, out.frequency) || blockAlign != uint32_t(out.channels) * bits / 8)
                return "bad format values";
            haveFormat = true;
        } else if (id == "data") {
            // The loop condition keeps body within the file, so the subtraction cannot wrap.
            dataBytes = std::min<uint64_t>(len, b.size() - body);
            haveData = true;
        }
        // RIFF chunks are padded to an even size: a 5-byte body at 20 puts the next chunk at 26.
        pos = body + len + (len & 1);
    }
    if (!haveFormat) return "no format chunk";
    if (!haveData) return "no data chunk";
    // Samples are counted per channel: 176400 bytes in blocks of 4 are 44100 samples.
    out.samples = int64_t(dataBytes / blockAlign);
    return nullptr;
}

// Ogg Vorbis: the identification header on the first page gives the format; the granule position
// of the stream's last page gives the sample count.
const char* ParseOgg(std::string_view b, SoundInfo& out) {
    if (b.size() < 27 || b[4] != 0 || !(uint8_t(b[5]) & 0x02)) return "bad first Ogg page";
    const uint32_t serial = U32(b, 14);
    const size_t segments = uint8_t(b[26]);
    // The 27-byte page header is followed by a table with one byte per segment, and the first
    // packet starts after it.
    const size_t packet = 27 + segments;
    if (packet + 16 > b.size()) return "short first Ogg page";
    if (b[packet] != 1 || b.substr(packet + 1, 6) != "vorbis") return "not an Ogg Vorbis stream";
    if (U32(b, packet + 7) != 0) return "unknown Vorbis version";
    out.channels = uint8_t(b[packet + 11]);
    const uint32_t rate = U32(b, packet + 12);
    if (!ValidFormat(out.channels, rate)) return "bad format values";
    out.frequency = int(rate);
    // Searches backwards from the last place where a whole page header fits, so the first match is
    // the stream's last page. The size check at the top keeps the start from wrapping. Pages with
    // another serial belong to other streams in the file.
    for (size_t pos = b.size() - 27 + 1; pos-- > 0;) {
        if (b.compare(pos, 4, "OggS") != 0 || b[pos + 4] != 0 || U32(b, pos + 14) != serial) continue;
        const uint64_t granule = U64(b, pos + 6);
        if (granule == ~uint64_t(0)) continue; // no packet ends on this page
        if (granule > uint64_t(1) << 40) return "bad granule position";
        out.samples = int64_t(granule);
        return nullptr;
    }
    return "no Ogg page with a granule position";
}

} // namespace

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    const std::string shown = path.string();
    const auto bytes = FileUtil::ReadFile(path, kMaxClipBytes);
    if (!bytes) {
        Log::Error("AudioClip: cannot read " + shown);
        return nullptr;
    }
    const std::string_view b = *bytes;
    SoundInfo info;
    // This reason stands when neither signature matches.
    const char* failure = "not a WAV or OGG file";
    if (b.substr(0, 4) == "RIFF")
        failure = ParseWav(b, info);
    else if (b.substr(0, 4) == "OggS")
        failure = ParseOgg(b, info);
    if (failure) {
        Log::Error("AudioClip: " + shown + ": " + failure);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = path.stem().string();
    clip->path_ = path;
    clip->frequency_ = info.frequency;
    clip->channels_ = info.channels;
    clip->samples_ = info.samples;
    clip->length_ = float(double(info.samples) / info.frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int frequency, int channels) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    // One bad value replaces both: 44100 Hz with 0 channels becomes 22050 Hz mono.
    if (!ValidFormat(channels, frequency)) {
        frequency = 22050;
        channels = 1;
    }
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0) lengthSeconds = 0;
    lengthSeconds = std::min(lengthSeconds, 24.0f * 3600.0f);
    clip->name_ = std::move(name);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    // The length is rounded to whole samples and then worked out again from them, so length and
    // sample count agree. At 22050 Hz, 0.00001 seconds is 0.22 samples and becomes a clip of
    // length 0.
    clip->samples_ = int64_t(std::llround(double(lengthSeconds) * frequency));
    clip->length_ = float(double(clip->samples_) / frequency);
    return clip;
}

} // namespace hideout
