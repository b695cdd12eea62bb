#pragma once
#include "platform/core/Component.h"

namespace hideout {

class AudioDevice;

// Where spatial sounds are heard from (the first enabled listener), plus the engine-wide pause and
// volume. The statics act on the current engine; without one they do nothing (and read false / 1).
class AudioListener final : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    static bool pause();
    // Pauses every source and one-shot; their time stands still until resumed.
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float volume); // clamped to 0..1, NaN gives 0

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioDevice;
    AudioDevice* device_ = nullptr; // set while listed
};

} // namespace hideout
