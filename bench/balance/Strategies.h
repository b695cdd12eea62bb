#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace hideout::balance {

// A touch whose screen points are found in the live match when it is due, from the interface's
// layout and the camera, so that a layout change cannot send it onto a control.
struct AimedTouch {
    enum class Kind {
        // A tap on the game view where no interface is drawn and the character is not: what the
        // eyedropper samples. `at` is the wanted spot in fractions of the screen (top-left origin).
        SampleView,
        // A stroke over the character's body, from the middle of what shows of it along `at`
        // (fractions of the body's extent on screen).
        PaintCharacter,
        // A drag that starts on the game view where no interface is drawn, nearest to `at`, and
        // goes `by` (fractions of the screen) in `seconds`.
        DragView,
    };
    double t; // seconds from the start of its stage
    Kind kind;
    Vector2 at;
    Vector2 by;
    double seconds = 0;
};

// One stage: an input script (taps by widget name, keys, the joystick; times from the stage's
// start) and the aimed touches played with it.
struct Stage {
    std::string script;
    std::vector<AimedTouch> aimed;
};

// What a strategy is there to show in a match: each trait is a figure that must not stay 0.
enum Trait : unsigned {
    kPose = 1u << 0,      // the hide score's pose contribution
    kPaint = 1u << 1,     // its paint contribution, and strokes on the character
    kPlacement = 1u << 2, // its placement contribution
    kMoves = 1u << 3,     // the character walks
};

// Scripted play: stages one after the other. With untilSnapped the next stage only starts while
// the character is not snapped to a wall.
struct Strategy {
    const char* name;
    std::vector<Stage> stages;
    bool untilSnapped = false;
    unsigned traits = 0;
};

std::vector<Strategy> Strategies();

} // namespace hideout::balance
