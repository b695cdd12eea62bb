#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hideout {

class Text;

// The match countdown: shows mm:ss, turns to a warning colour near the end and declares the win
// when it reaches zero. Can be frozen (blinking) and resumed.
class GameTimer : public Component {
public:
    Ref<Text> timer;
    float maxTime = 120.0f;
    Color normalColor{0.0f, 1.0f, 0.0f, 1.0f};
    Color warningColor{1.0f, 0.0f, 0.0f, 1.0f};
    float warningThreshold = 0.2f;
    float currentTime = 0.0f;
    bool timerEnded = false;
    float blinkSpeed = 0.25f;
    bool timerStopped = false;
    bool isBlinking = false;

    // "mm:ss" of whole minutes and seconds, rounded down.
    static std::string Format(float seconds);

    void UpdateTimerUI();
    void StopTimerAndBlink();
    void ResumeTimer();

protected:
    void Start() override;
    void Update() override;

private:
    Task<void> Blink();
    void SetTextVisible(bool visible);
};

} // namespace hideout
