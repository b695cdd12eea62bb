#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace hideout {

class AudioClip;
class AudioSource;
class AudioListener;

// One recorded start of a sound (tests read these instead of listening).
struct AudioPlay {
    enum class Kind { Play, OneShot, AtPoint };
    std::string clip;
    Kind kind = Kind::Play;
    float volume = 1; // the source's volume times the one-shot scale
    bool loop = false;
    Vector3 position; // of the source
    int64_t frame = 0;
};

// The engine's audio: the SDL_mixer output once Open() was called (the window build; the dummy
// driver works too), the sources that are sounding, the global pause and volume, and the record
// of plays. Without an open device everything is tracked the same, just not heard.
// Sources advance in an EndOfFrame hook by the frame's game time (not while paused). Clips are
// decoded on their first play for an output, at the start of the next frame, so no frame (the
// first one least of all) waits for a decode; the sound is heard from that frame on.
class AudioDevice final : public EngineService {
public:
    explicit AudioDevice(Engine& engine);
    ~AudioDevice() override;

    // On the current engine. Open is idempotent; false (and an error in the log) when SDL or
    // SDL_mixer cannot open an output.
    static bool Open();
    static void Close();
    static bool IsOpen();
    static const std::vector<AudioPlay>& History();
    static void ClearHistory();

    bool isOpen() const { return open_; }
    bool OpenOutput();
    void CloseOutput();
    const std::vector<AudioPlay>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

    static constexpr int kChannels = 32;
    // The channel of a voice whose clip is decoded and started at the start of the next frame.
    static constexpr int kChannelPending = -2;

private:
    friend class AudioClip;
    friend class AudioSource;
    friend class AudioListener;

    // Decodes the clip for this output if it is not yet; false (logged) when SDL_mixer cannot.
    bool Decode(AudioClip& clip);
    // A channel playing the clip, kChannelPending while the clip is still to be decoded (unless
    // `decodeNow`), or -1 (no output, the clip cannot be decoded, all channels busy).
    int StartChannel(AudioClip& clip, bool loop, float gain, float pan, uint64_t voiceId, bool decodeNow = false);
    bool OwnsChannel(int channel, uint64_t voiceId) const;
    void SetChannelGain(int channel, uint64_t voiceId, float gain, float pan);
    void StopChannel(int channel, uint64_t voiceId);
    void PauseChannel(int channel, uint64_t voiceId, bool paused);
    uint64_t NextVoiceId() { return ++lastVoiceId_; }

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    AudioListener* listener() const;
    void Record(AudioPlay play) { history_.push_back(std::move(play)); }
    void SetPaused(bool paused);
    void SetMasterVolume(float volume);
    void Advance();
    void StartPending();

    Engine& engine_;
    int hook_ = 0, startHook_ = 0;
    bool open_ = false;
    bool sdlAudioStarted_ = false;
    int generation_ = 0; // bumps with each opening; decoded clips remember theirs
    uint64_t lastVoiceId_ = 0;
    uint64_t channelOwner_[kChannels] = {};
    bool paused_ = false;
    float masterVolume_ = 1;
    std::vector<AudioSource*> sounding_;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioPlay> history_;
};

} // namespace hideout
