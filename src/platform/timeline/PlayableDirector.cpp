/*
 * Drives a timeline from the component callbacks: Start may begin it, Update advances the clock
 * and samples the tracks, and reaching the end or being disabled leads to Stop. The playing flag
 * decides whether cameras are written, so Play sets it before evaluating. Camera settings are
 * saved on Play and put back from saved_ on Stop.
 */
#include "platform/timeline/PlayableDirector.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace hideout {

void PlayableDirector::Start() {
    if (playOnAwake) Play();
}

void PlayableDirector::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    // Cameras are taken before the first Evaluate, so they are already writable and live when the
    // pose at time 0 is set. Listeners hear of it last.
    TakeCameras();
    Evaluate();
    played.Raise(this);
}

void PlayableDirector::Stop() {
    if (!playing_) return;
    // Cleared first, so a `stopped` listener finds the director idle and may call Play again.
    // Objects are not sampled again at time 0; they stay where the last Evaluate put them.
    playing_ = false;
    time_ = 0;
    ReleaseCameras();
    stopped.Raise(this);
}

void PlayableDirector::SetTime(double seconds) {
    time_ = std::clamp(seconds, 0.0, duration());
    Evaluate();
}

void PlayableDirector::Evaluate() {
    // Shared by the tracks: they are read only after Sample returned true, which means it has just
    // written both.
    Vector3 p;
    Quaternion q;
    for (const ObjectTrack& track : playableAsset.objectTracks)
        if (Transform* target = track.target.get(); target && track.path.Sample(time_, p, q))
            target->SetPositionAndRotation(p, q);
    if (!playing_) return; // the cameras belong to the cutscene only while it plays
    for (const CameraTrack& track : playableAsset.cameraTracks)
        if (VirtualCamera* cam = track.camera.get(); cam && track.path.Sample(time_, p, q))
            cam->transform()->SetPositionAndRotation(p, q);
}

void PlayableDirector::Update() {
    if (!playing_) return;
    time_ += useRealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (time_ >= duration()) {
        // Pinning to the end makes the last pose exact: with duration 5, a step from 4.99 to 5.01
        // is sampled at 5. Stop then resets the time, so Evaluate must run before it.
        time_ = duration();
        Evaluate();
        Stop();
        return;
    }
    Evaluate();
}

void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::TakeCameras() {
    saved_.clear();
    for (const CameraTrack& track : playableAsset.cameraTracks) {
        VirtualCamera* cam = track.camera.get();
        if (!cam) continue;
        // The state is copied before the lines below overwrite it.
        saved_.push_back({track.camera, cam->priority(), cam->enabled(), cam->writableTransform});
        cam->writableTransform = true;
        cam->SetPriority(track.livePriority);
        cam->SetEnabled(true);
        cam->CancelDamping();
    }
}

void PlayableDirector::ReleaseCameras() {
    for (const SavedCamera& s : saved_) {
        VirtualCamera* cam = s.camera.get();
        // A camera may have gone away during playback, so the reference is resolved again here.
        if (!cam) continue;
        cam->writableTransform = s.writable;
        cam->SetPriority(s.priority);
        cam->SetEnabled(s.enabled);
    }
    saved_.clear();
}

} // namespace hideout
