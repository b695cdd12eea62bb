#pragma once
#include "platform/core/Component.h"

namespace hideout {

struct Scene;

// Once per run, after the first scene change away from the splash: the banner tutorial while it
// was never completed, the in-house app-open placement otherwise. Then it removes itself.
class BannerTutorial : public Component {
public:
    float Delay = 3.0f; // seconds before the tutorial

    void ActionInvoke();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(const Scene& scene);
    bool subscribed_ = false;
};

} // namespace hideout
