/*
 * Plays clips as a list of voices, each holding a mixer channel if the device gave it one. Play
 * and PlayOneShot go through StartVoice, which works out gain and pan, asks the device for a
 * channel and registers the source if it had no voices. The device then calls back: StartPending
 * retries voices whose channel is still pending, and Advance ages the voices and drops the
 * finished ones. A voice ends by its elapsed time, not by its channel, so one without a channel
 * still lasts as long as its clip.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hideout {
namespace {

float Clamp01OrZero(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

} // namespace

AudioSource::AudioSource() { receivesFrameSteps_ = false; }

AudioSource::~AudioSource() { Release(); }

void AudioSource::Release() {
    if (device_) device_->Unregister(this);
    device_ = nullptr;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01OrZero(volume);
    RefreshGains();
}

bool AudioSource::CanPlay() const { return isActiveAndEnabled() && !IsDestroyPending(); }

void AudioSource::Play() {
    if (!clip || !CanPlay()) return;
    // Goes backwards so that an erase does not shift voices still to be visited. One-shots are
    // left sounding.
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].main) {
            StopVoice(voices_[i]);
            voices_.erase(voices_.begin() + long(i));
        }
    // StartVoice pauses a new channel while paused_ is set, so a source paused earlier has to be
    // resumed first. This resumes its one-shots too.
    UnPause();
    StartVoice(clip, 1, loop, true, int(AudioPlay::Kind::Play));
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    // NaN, infinite and negative scales become silence. Scales above 1 are kept: volume 0.25 with
    // scale 3 gives 0.75, and VoiceGain caps the product at 1.
    if (!std::isfinite(volumeScale) || volumeScale < 0) volumeScale = 0;
    StartVoice(oneShot, volumeScale, false, false, int(AudioPlay::Kind::OneShot));
}

void AudioSource::StartVoice(const std::shared_ptr<AudioClip>& c, float scale, bool looping, bool main, int kind) {
    // Has to be set before VoiceGain runs, which finds the listener through the device and
    // otherwise leaves out distance and pan.
    if (!device_) device_ = &Engine::Current().Service<AudioDevice>();
    Voice v;
    v.clip = c;
    v.id = device_->NextVoiceId();
    v.scale = scale;
    v.loop = looping;
    v.main = main;
    v.startFrame = Time::frameCount();
    float pan = 0;
    const float gain = VoiceGain(v, pan);
    v.channel = device_->StartChannel(*c, looping, gain, pan, v.id);
    if (v.channel >= 0 && (paused_ || device_->paused_)) device_->PauseChannel(v.channel, v.id, true);
    if (voices_.empty()) device_->Register(this);
    voices_.push_back(std::move(v));
    AudioPlay record;
    record.clip = c->name();
    record.kind = AudioPlay::Kind(kind);
    record.volume = volume_ * scale;
    record.loop = looping;
    record.position = transform()->position();
    record.frame = Time::frameCount();
    device_->Record(std::move(record));
}

void AudioSource::StartPending() {
    if (!device_) return;
    for (Voice& v : voices_) {
        if (v.channel != AudioDevice::kChannelPending) continue;
        float pan = 0;
        // Worked out again because the source or the listener may have moved since the voice was
        // queued.
        const float gain = VoiceGain(v, pan);
        v.channel = device_->StartChannel(*v.clip, v.loop, gain, pan, v.id, true);
        if (v.channel >= 0 && (paused_ || device_->paused_)) device_->PauseChannel(v.channel, v.id, true);
    }
}

void AudioSource::StopVoice(Voice& v) {
    if (device_ && v.channel >= 0) device_->StopChannel(v.channel, v.id);
    v.channel = -1;
}

void AudioSource::Stop() {
    for (Voice& v : voices_) StopVoice(v);
    voices_.clear();
    paused_ = false;
    Release();
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (!device_) return;
    for (Voice& v : voices_)
        if (v.channel >= 0) device_->PauseChannel(v.channel, v.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (!device_) return;
    for (Voice& v : voices_)
        if (v.channel >= 0 && !device_->paused_) device_->PauseChannel(v.channel, v.id, false);
}

bool AudioSource::isPlaying() const { return !voices_.empty() && !paused_; }

// Only the main voice counts; with one-shots alone the result is 0. A looping voice's elapsed time
// keeps growing, so it is wrapped: 7 seconds into a 3 second loop reads 1.
float AudioSource::time() const {
    for (const Voice& v : voices_)
        if (v.main) {
            const float length = v.clip->length();
            if (v.loop && length > 0) return std::fmod(v.elapsed, length);
            return std::min(v.elapsed, length);
        }
    return 0;
}

// With limits 1 and 500, distance 4 gives 0.25 and distance 800 gives 1/500. The floor on minDist
// keeps the division away from zero, and the negated test makes a NaN distance return full gain.
float AudioSource::DistanceGain(float distance, float minDist, float maxDist) {
    minDist = std::max(minDist, 1e-3f);
    if (!(distance > minDist)) return 1;
    return minDist / std::min(distance, std::max(maxDist, minDist));
}

float AudioSource::VoiceGain(const Voice& v, float& pan) const {
    pan = 0;
    float gain = mute ? 0.0f : volume_ * v.scale;
    const float blend = Clamp01OrZero(spatialBlend);
    if (blend > 0 && device_) {
        if (const AudioListener* l = device_->listener()) {
            const Vector3 offset = transform()->position() - l->transform()->position();
            const float distance = offset.magnitude();
            // Blend moves the factor between 1 and the distance gain: a distance gain of 0.25 at
            // blend 0.5 gives 1 - 0.75 * 0.5 = 0.625.
            gain *= 1 + (DistanceGain(distance, minDistance, maxDistance) - 1) * blend;
            // The dot product with the listener's right axis is 1 for a sound directly to the
            // right and -1 to the left. Almost on top of the listener there is no usable
            // direction, so pan stays 0.
            if (distance > 1e-4f) pan = blend * Vector3::Dot(offset / distance, l->transform()->right());
        }
    }
    return std::clamp(gain, 0.0f, 1.0f);
}

void AudioSource::RefreshGains() {
    if (!device_) return;
    for (const Voice& v : voices_) {
        if (v.channel < 0) continue;
        float pan = 0;
        const float gain = VoiceGain(v, pan);
        device_->SetChannelGain(v.channel, v.id, gain, pan);
    }
}

void AudioSource::Advance(float dt, int64_t frame) {
    if (paused_) return;
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        // A voice does not age in the frame it started in, because that frame's dt covers time
        // before it began.
        if (v.startFrame != frame) v.elapsed += dt;
        if (!v.loop && v.elapsed >= v.clip->length()) {
            StopVoice(v);
            // The erase moves the next voice to index i, so i only goes up when nothing was
            // removed.
            voices_.erase(voices_.begin() + long(i));
        } else {
            ++i;
        }
    }
    if (spatialBlend > 0) RefreshGains();
    if (voices_.empty()) Release();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume) {
    if (!clip) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->spatialBlend = 1;
    source->SetVolume(volume);
    // Calls StartVoice directly, not Play, so that the record is marked AtPoint.
    if (source->CanPlay()) { source->StartVoice(clip, 1, false, true, int(AudioPlay::Kind::AtPoint)); }
    Object::Destroy(go, clip->length());
}

} // namespace hideout
