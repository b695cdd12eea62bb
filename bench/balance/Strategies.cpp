#include "balance/Strategies.h"

namespace hideout::balance {

namespace {

using Kind = AimedTouch::Kind;

std::string Walking() {
    std::string s;
    const char* directions[] = {"[0,1]", "[1,0]", "[0,-1]", "[-1,0]", "[0.7,0.7]", "[-0.7,-0.7]"};
    for (int i = 0; i < 40; ++i)
        s += "{\"t\":" + std::to_string(0.5 + 3.0 * i) + ",\"joystick\":" + directions[i % 6] + ",\"for\":2.8}\n";
    return s;
}

// Placement, then long sideways drags (placement moves the character along the camera's right and
// up only, at most 3 m from where it stood): to the left, then twice to the right, until the
// character snaps to a wall. Only spawn points with a wall within reach can snap.
std::vector<Stage> WallDrags(const std::string& enter) {
    const AimedTouch left{1.0, Kind::DragView, {0.78f, 0.56f}, {-0.66f, 0.0f}, 1.5};
    const AimedTouch right{0.2, Kind::DragView, {0.22f, 0.56f}, {0.66f, 0.0f}, 1.5};
    return {{enter, {left}}, {"", {right}}, {"", {right}}};
}

// Paint mode: a colour sampled from the level with the eyedropper, two strokes on the body, a
// second colour from elsewhere and one more stroke; then back to walking mode and a pose.
Stage PaintThenPose() {
    return {"{\"t\":0.5,\"tap\":\"PaintButton\"}\n"
            "{\"t\":1.5,\"tap\":\"EyedropperButton\"}\n"
            "{\"t\":2.5,\"tap\":\"EyedropperButton\"}\n"
            "{\"t\":5.0,\"tap\":\"EyedropperButton\"}\n"
            "{\"t\":6.0,\"tap\":\"EyedropperButton\"}\n"
            "{\"t\":7.8,\"tap\":\"LeaveButton\"}\n"
            "{\"t\":8.3,\"key\":\"1\"}\n",
            {{2.0, Kind::SampleView, {0.3f, 0.45f}, {}, 0},
             {3.0, Kind::PaintCharacter, {0.0f, 0.35f}, {}, 0.8},
             {4.0, Kind::PaintCharacter, {0.35f, 0.0f}, {}, 0.8},
             {5.5, Kind::SampleView, {0.5f, 0.85f}, {}, 0},
             {6.5, Kind::PaintCharacter, {0.0f, -0.35f}, {}, 0.8}}};
}

} // namespace

std::vector<Strategy> Strategies() {
    const std::string enterPlacement = "{\"t\":0.5,\"key\":\"L\"}\n";
    return {
        {"idle in the open", {{"", {}}}},
        {"walking", {{Walking(), {}}}, false, kMoves},
        {"pose only", {{"{\"t\":0.5,\"key\":\"1\"}\n", {}}}, false, kPose},
        {"paint then pose", {PaintThenPose()}, false, kPaint | kPose},
        {"placement", {{enterPlacement, {{1.0, Kind::DragView, {0.7f, 0.56f}, {-0.16f, 0.0f}, 0.6}}}}, false, kPlacement},
        {"placement snapped to a wall", WallDrags(enterPlacement), true, kPlacement},
    };
}

} // namespace hideout::balance
