#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/timeline/PlayableDirector.h"

namespace hideout {

// Connects the cutscene player on its object to the cutscene panel: when the cutscene starts the
// panel shows (and learns whether skipping may show an interstitial), when it stops it hides.
class VelaPlayable : public Component {
public:
    Ref<PlayableDirector> playableDirector;
    bool PlayAtStart = false;
    bool CanPlayAd = true;

    void playCutscene();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Start() override;

private:
    void OnPlayed(PlayableDirector* director);
    void OnStopped(PlayableDirector* director);
};

} // namespace hideout
