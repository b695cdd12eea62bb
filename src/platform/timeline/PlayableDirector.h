#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/timeline/TimelineAsset.h"

namespace hideout {

// Plays a cutscene: each frame its time advances (game time, or real time with `useRealTime`) and
// every track is placed at that time; at the end it stops. While it plays, each camera track's
// camera is live (raised to the track's priority, its transform written by the track); stopping
// gives the cameras back their own priority and placement. `played` and `stopped` are raised on
// every start and stop.
class PlayableDirector final : public Component {
public:
    TimelineAsset playableAsset;
    bool playOnAwake = false;
    bool useRealTime = false;

    Event<PlayableDirector*> played;
    Event<PlayableDirector*> stopped;

    void Play(); // from the start when stopped; nothing while playing
    void Stop(); // back to time 0; nothing while stopped
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    // Moves the cutscene to `seconds` (clamped to 0..duration) and places every track there.
    void SetTime(double seconds);
    double duration() const { return playableAsset.duration(); }
    // Places every track at the current time.
    void Evaluate();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct SavedCamera {
        Ref<VirtualCamera> camera;
        int priority = 0;
        bool enabled = false;
        bool writable = false;
    };
    void TakeCameras();
    void ReleaseCameras();

    bool playing_ = false;
    double time_ = 0;
    std::vector<SavedCamera> saved_;
};

} // namespace hideout
