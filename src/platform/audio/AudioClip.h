#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace hideout {

// A sound: its name (the file stem), length and format. Load reads the file's header for the
// length; the samples are decoded by SDL_mixer when the clip first plays on an open device.
class AudioClip {
public:
    // WAV (PCM or float) or OGG Vorbis. Null, with an error in the log, when the file is missing,
    // unreadable or not a sound we know. One that SDL_mixer cannot decode logs an error when played.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    // A silent clip of a given length made in code; non-finite or negative lengths give 0.
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int frequency = 22050, int channels = 1);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int64_t samples() const { return samples_; }

private:
    friend class AudioDevice;
    AudioClip() = default;

    std::string name_;
    std::filesystem::path path_; // empty for clips made in code
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    int64_t samples_ = 0;
    Mix_Chunk* chunk_ = nullptr; // decoded for the device that opened as `generation_`
    int generation_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace hideout
