#pragma once
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace hideout {

class GameObject;

// A match is played in landscape. On a portrait screen its `panel` ("turn your phone") covers the
// match and game time stands still, until the screen turns back; the time scale then returns to
// what it was. A paused match (its pause menu open) and an ended one have portrait layouts of
// their own and are left alone, and so is the loading screen that brings the match in.
class PortraitPause : public Component {
public:
    Ref<GameObject> panel;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool Wanted() const;
    void Show(bool on);

    bool pausing_ = false;
    float savedTimeScale_ = 1.0f;
};

} // namespace hideout
