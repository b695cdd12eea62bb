/*
 * Keeps a listener listed with the current engine's audio device while it is enabled, and passes
 * the static pause and volume calls on to that device.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioDevice.h"

namespace hideout {
namespace {

AudioDevice* Device() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Service<AudioDevice>() : nullptr;
}

} // namespace

AudioListener::AudioListener() { receivesFrameSteps_ = false; }

AudioListener::~AudioListener() {
    // OnDisable clears device_, so this removal happens only when the listener is destroyed while
    // still listed.
    if (device_) device_->RemoveListener(this);
}

void AudioListener::OnEnable() {
    device_ = Device();
    if (device_) device_->AddListener(this);
}

void AudioListener::OnDisable() {
    if (device_) device_->RemoveListener(this);
    device_ = nullptr;
}

bool AudioListener::pause() {
    AudioDevice* d = Device();
    return d && d->paused_;
}

void AudioListener::SetPause(bool paused) {
    if (AudioDevice* d = Device()) d->SetPaused(paused);
}

float AudioListener::volume() {
    AudioDevice* d = Device();
    return d ? d->masterVolume_ : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (AudioDevice* d = Device()) d->SetMasterVolume(volume);
}

} // namespace hideout
