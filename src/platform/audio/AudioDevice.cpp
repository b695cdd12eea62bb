/*
 * Connects sounding sources to SDL_mixer channels and drives them from two frame hooks: one at the
 * start of the frame starts voices waiting for a decode, the other at its end advances the
 * sources. Each channel records the id of the voice it was given to, and channel operations do
 * nothing for any other voice. Sources and listeners are held as raw pointers, so they must be
 * unregistered before they die. Closing the output drops the channels but keeps the sources
 * registered.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hideout {

AudioDevice::AudioDevice(Engine& engine) : engine_(engine) {
    // After LateUpdate and the camera brain, so spatial sounds see where everything ended up.
    hook_ = engine_.AddHook(
        FramePhase::EndOfFrame, [this] { Advance(); }, -100);
    // Before anything else of the frame: the previous frame is out when the decoding starts.
    startHook_ = engine_.AddHook(
        FramePhase::Input, [this] { StartPending(); }, -2000);
}

AudioDevice::~AudioDevice() {
    engine_.RemoveHook(hook_);
    engine_.RemoveHook(startHook_);
    // Sources and listeners can outlive the device, so their pointers back to it are cleared.
    for (AudioSource* s : sounding_) s->device_ = nullptr;
    for (AudioListener* l : listeners_) l->device_ = nullptr;
    CloseOutput();
}

bool AudioDevice::Open() { return Engine::Current().Service<AudioDevice>().OpenOutput(); }

void AudioDevice::Close() {
    if (Engine* e = Engine::TryCurrent())
        if (AudioDevice* d = e->FindService<AudioDevice>()) d->CloseOutput();
}

bool AudioDevice::IsOpen() {
    Engine* e = Engine::TryCurrent();
    AudioDevice* d = e ? e->FindService<AudioDevice>() : nullptr;
    return d && d->open_;
}

const std::vector<AudioPlay>& AudioDevice::History() { return Engine::Current().Service<AudioDevice>().history_; }

void AudioDevice::ClearHistory() {
    if (Engine* e = Engine::TryCurrent()) e->Service<AudioDevice>().history_.clear();
}

bool AudioDevice::OpenOutput() {
    if (open_) return true;
    // SDL audio may already be running for someone else. The flag records that it was started
    // here, and only then is it shut down here.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Error(std::string("Audio: cannot start SDL audio: ") + SDL_GetError());
            return false;
        }
        sdlAudioStarted_ = true;
    }
    // Only a warning, because WAV clips can play without the Ogg decoder.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("Audio: no Ogg Vorbis decoder: ") + Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("Audio: cannot open the output: ") + Mix_GetError());
        Mix_Quit();
        if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // Zero means no owner; voice ids start at 1.
    std::fill(std::begin(channelOwner_), std::end(channelOwner_), 0);
    open_ = true;
    // SDL_mixer converts samples to the output's format when loading, so chunks from an earlier
    // opening must count as not decoded.
    ++generation_;
    // Sounds already going are tracked on; they are heard from the next one that starts.
    if (paused_) Mix_Pause(-1);
    return true;
}

void AudioDevice::CloseOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Pending voices are reset as well, from -2 to -1, so none keeps a channel of the closed
    // output.
    for (AudioSource* s : sounding_)
        for (auto& v : s->voices_) v.channel = -1;
    std::fill(std::begin(channelOwner_), std::end(channelOwner_), 0);
    Mix_CloseAudio();
    Mix_Quit();
    if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioStarted_ = false;
    open_ = false;
}

// A chunk is reused only if it was loaded for the current opening. After a failed load the chunk
// stays null, so the next call tries, and logs, again.
bool AudioDevice::Decode(AudioClip& clip) {
    if (!open_ || clip.path_.empty()) return false;
    if (clip.chunk_ && clip.generation_ == generation_) return true;
    if (clip.chunk_) Mix_FreeChunk(clip.chunk_);
    clip.chunk_ = Mix_LoadWAV(clip.path_.string().c_str());
    clip.generation_ = generation_;
    if (!clip.chunk_) {
        Log::Error("AudioClip: " + clip.path_.string() + ": " + Mix_GetError());
        return false;
    }
    return true;
}

int AudioDevice::StartChannel(AudioClip& clip, bool loop, float gain, float pan, uint64_t voiceId, bool decodeNow) {
    if (!open_ || clip.path_.empty()) return -1;
    // This comes after the check for an output and a path, so a clip that can never be heard gets
    // -1 rather than waiting as pending.
    if (!decodeNow && !(clip.chunk_ && clip.generation_ == generation_)) return kChannelPending;
    if (!Decode(clip)) return -1;
    const int channel = Mix_PlayChannel(-1, clip.chunk_, loop ? -1 : 0);
    // A channel beyond the owner table could not be tracked, so it is stopped at once.
    if (channel < 0 || channel >= kChannels) {
        if (channel >= 0) Mix_HaltChannel(channel);
        return -1;
    }
    // The owner must be set first, since SetChannelGain ignores a channel that the voice does not
    // own.
    channelOwner_[channel] = voiceId;
    SetChannelGain(channel, voiceId, gain, pan);
    return channel;
}

// A voice can still hold its channel number after its sound has ended and SDL_mixer has given the
// channel to another voice. Comparing ids keeps the old voice from changing or stopping the new
// sound.
bool AudioDevice::OwnsChannel(int channel, uint64_t voiceId) const {
    return open_ && channel >= 0 && channel < kChannels && channelOwner_[channel] == voiceId;
}

void AudioDevice::SetChannelGain(int channel, uint64_t voiceId, float gain, float pan) {
    if (!OwnsChannel(channel, voiceId)) return;
    // A gain of 0.5 at master volume 0.5 gives 0.25, which is 32 of SDL_mixer's 128 steps.
    const float g = std::clamp(gain * masterVolume_, 0.0f, 1.0f);
    Mix_Volume(channel, int(std::lround(g * MIX_MAX_VOLUME)));
    pan = std::clamp(std::isnan(pan) ? 0.0f : pan, -1.0f, 1.0f);
    // Panning only turns down the far side: pan 0.5 gives left 128 and right 255, and pan 0 leaves
    // both at 255.
    const auto side = [](float f) { return Uint8(std::lround(255 * std::min(1.0f, f))); };
    Mix_SetPanning(channel, side(1 - pan), side(1 + pan));
}

void AudioDevice::StopChannel(int channel, uint64_t voiceId) {
    if (!OwnsChannel(channel, voiceId)) return;
    Mix_HaltChannel(channel);
    channelOwner_[channel] = 0;
}

void AudioDevice::PauseChannel(int channel, uint64_t voiceId, bool paused) {
    if (!OwnsChannel(channel, voiceId)) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

// Registering again has no effect, so a source is not advanced twice in a frame.
void AudioDevice::Register(AudioSource* source) {
    if (std::find(sounding_.begin(), sounding_.end(), source) == sounding_.end()) sounding_.push_back(source);
}

void AudioDevice::Unregister(AudioSource* source) { std::erase(sounding_, source); }

void AudioDevice::AddListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AudioDevice::RemoveListener(AudioListener* listener) { std::erase(listeners_, listener); }

// The listener added first is the one in use; when it is removed, the next in line takes over.
AudioListener* AudioDevice::listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

void AudioDevice::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Lifting the global pause leaves alone the sources that are paused themselves. Voices without
    // a real channel, silent or pending, are skipped.
    for (AudioSource* s : sounding_)
        for (auto& v : s->voices_)
            if (v.channel >= 0 && !(s->paused_ && !paused)) PauseChannel(v.channel, v.id, paused);
}

void AudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // The master volume is multiplied into each channel's own volume, so sounds already playing
    // need their gains set again.
    for (AudioSource* s : sounding_) s->RefreshGains();
}

void AudioDevice::StartPending() {
    if (sounding_.empty()) return;
    // Starting a source may change the list, so a copy is walked. Each pointer is looked up in the
    // live list before use, because a source that has unregistered may no longer exist.
    const std::vector<AudioSource*> snapshot = sounding_;
    for (AudioSource* s : snapshot)
        if (std::find(sounding_.begin(), sounding_.end(), s) != sounding_.end()) s->StartPending();
}

void AudioDevice::Advance() {
    if (paused_ || sounding_.empty()) return;
    // Time and frame are read once so that the sources in this pass advance by the same step. One
    // that registers during the pass first advances in a later one.
    const float dt = Time::deltaTime();
    const int64_t frame = Time::frameCount();
    const std::vector<AudioSource*> snapshot = sounding_;
    for (AudioSource* s : snapshot)
        if (std::find(sounding_.begin(), sounding_.end(), s) != sounding_.end()) s->Advance(dt, frame);
}

} // namespace hideout
