/*
 * Plays a match with a virtual SDL controller, so that input takes the path of a real pad: SDL
 * event, gamepad source, input system, game. Each pass of Frames pumps SDL, hands the events to
 * the source and then steps the engine, so nothing the pad does reaches the game until frames are
 * run. The fixture starts the source before loading the scene, and plugs the pad in only when a
 * test asks for it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "flow/GameCanvas.h"
#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlGamepadSource.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// A match driven by SDL's virtual game controller through the real controller source: plugged in
// while the game runs, the left stick walks, Start pauses, B resumes, unplugged and plugged back.
class GamepadMatch : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh preference store: the match starts at the first spawn point every time.
        PlayerPrefs::Load(dir_ / "prefs.json");
        ASSERT_TRUE(source_.Start()) << SDL_GetError();
        RegisterGameScenes(engine_);
        engine_.LoadScene("House");
        Frames(10);
    }
    // The pad goes first, while the engine is still up, and the preferences are reset last.
    void TearDown() override {
        Unplug();
        engine_.Shutdown();
        PlayerPrefs::ResetForTests();
    }

    // index_ is stored before the joystick is opened, so Unplug can still detach the device if
    // opening fails. The fixture needs its own handle because SDL's virtual axis and button
    // setters take one.
    void Plug() {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        index_ = index;
        pad_ = SDL_JoystickOpen(index);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
    }
    // The handle is closed before its device is detached. Both fields are cleared, so TearDown can
    // call this again after a test has unplugged. 0 is a valid index, hence -1 for none.
    void Unplug() {
        if (pad_) SDL_JoystickClose(pad_);
        pad_ = nullptr;
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        index_ = -1;
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(pad_, axis, value); }
    void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0); }
    // A press held for a few frames, then let go.
    void Tap(SDL_GameControllerButton button) {
        Button(button, true);
        Frames(3);
        Button(button, false);
        Frames(3);
    }
    // Events are handled before the step, so the engine sees a change in the same pass. Sixty
    // passes make one second of game time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            SDL_Event event;
            SDL_PumpEvents();
            while (SDL_PollEvent(&event)) source_.Handle(event);
            engine_.Step(1.0 / 60.0);
        }
    }
    Vector3 PlayerPosition() {
        GameMode* mode = GameMode::Instance();
        ThirdPersonController* player = mode ? mode->Player() : nullptr;
        // Without a player this gives a point far outside any level.
        return player ? player->transform()->position() : Vector3(1e9f, 0, 0);
    }

    test::TempDir dir_;
    Engine engine_;
    SdlGamepadSource source_{InputSystem::Instance()};
    SDL_Joystick* pad_ = nullptr;
    int index_ = -1;
};

TEST_F(GamepadMatch, StickWalksStartPausesBResumesAndThePadComesAndGoes) {
    ASSERT_NE(GameMode::Instance(), nullptr);
    EXPECT_FALSE(InputSystem::Instance().Current().gamepadConnected());
    Plug();
    Frames(5);
    ASSERT_EQ(source_.connectedCount(), 1);
    EXPECT_TRUE(InputSystem::Instance().Current().gamepadConnected());

    // Seekers start after three seconds; walking forward for a second moves the player.
    const Vector3 start = PlayerPosition();
    // SDL's vertical stick axis is negative upwards, so -32767 is full forward.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Frames(60);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(10);
    const Vector3 walked = PlayerPosition();
    EXPECT_GT((walked - start).magnitude(), 1.0f);

    Tap(SDL_CONTROLLER_BUTTON_START);
    // Frames keep stepping while the time scale is 0, which is how the B press below can still be
    // read.
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the pause menu is open";
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "B resumed";

    Unplug();
    Frames(5);
    EXPECT_EQ(source_.connectedCount(), 0);
    EXPECT_FALSE(InputSystem::Instance().Current().gamepadConnected());
    Plug();
    Frames(5);
    // The source has to drop the old pad and take the new one as a single connection, not count
    // two.
    EXPECT_EQ(source_.connectedCount(), 1);
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the pad plugged back in pauses again";
}

} // namespace
} // namespace hideout
