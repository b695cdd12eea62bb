#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace hideout {

class AudioClip;
class AudioDevice;

// Plays clips from its object's position. A source that is disabled or on an inactive object plays
// nothing (Play and PlayOneShot are ignored) and stops when it is disabled. Without an open device
// it is tracked all the same: a non-looping clip plays until its length has passed in game time.
// Pitch is kept for callers; the mixer plays at normal speed.
class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true; // plays `clip` whenever the source is enabled
    bool mute = false;
    float pitch = 1;
    // 0: heard the same everywhere; 1: fades with the distance to the listener and pans.
    float spatialBlend = 0;
    float minDistance = 1;   // full volume up to here, then 1/distance
    float maxDistance = 500; // no further fading beyond

    float volume() const { return volume_; }
    void SetVolume(float volume); // clamped to 0..1, NaN gives 0

    void Play(); // `clip` from its start; restarts if playing
    void Stop(); // the clip and every one-shot of this source
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    bool isPlaying() const; // the clip or a one-shot sounds (not while paused)
    float time() const;     // seconds into `clip`

    // A temporary object at `position` plays the clip once in 3D and destroys itself after the clip.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume = 1);

    // Gain of a fully spatial sound at `distance` from the listener (logarithmic roll-off).
    static float DistanceGain(float distance, float minDistance, float maxDistance);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioDevice;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        uint64_t id = 0;
        int channel = -1;
        float scale = 1;
        float elapsed = 0;
        bool loop = false;
        bool main = false;
        int64_t startFrame = 0;
    };
    void StartVoice(const std::shared_ptr<AudioClip>& clip, float scale, bool loop, bool main, int kind);
    void StopVoice(Voice& v);
    void StartPending(); // from the device, at the start of a frame
    float VoiceGain(const Voice& v, float& pan) const;
    void RefreshGains();
    void Advance(float dt, int64_t frame); // from the device, once a frame
    bool CanPlay() const;
    void Release();

    AudioDevice* device_ = nullptr; // set while sounding (registered with the device)
    std::vector<Voice> voices_;
    float volume_ = 1;
    bool paused_ = false;
    float pausedTime_ = 0;
};

} // namespace hideout
