/*
 * Turns a level into a square picture taken from straight above, by running the real game for a
 * few frames and then taking over its camera. LevelFrame works out from the level file how much
 * ground to show, and RenderTopView uses such a frame as the camera's position and size. The data
 * folder, preferences, random seed and screen size are process-wide and are set before the engine
 * exists. Failures come back as text, or as false from LevelFrame.
 */
#include "balance/TopView.h"

#include <algorithm>

#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "scenes/AssetPath.h"
#include "scenes/GameScenes.h"
#include "scenes/levels/LevelLoader.h"

namespace hideout::balance {

bool LevelFrame(const std::string& level, TopViewFrame& frame) {
    const auto file = AssetPath("levels/" + level + ".json");
    if (!file) return false;
    const LevelLoadResult loaded = LevelLoader::LoadFile(*file);
    if (!loaded.ok()) return false;
    const Vector2 floor = loaded.level->floor.size; // centred on the origin
    // Half the longer side plus a metre of margin: a floor of 20 by 30 gives 30 * 0.5 + 1 = 16.
    frame = {0.0f, 0.0f, std::max(floor.x, floor.y) * 0.5f + 1.0f};
    return true;
}

std::string RenderTopView(const std::string& level, const TopViewFrame& frame, int pixels,
                          const std::filesystem::path& png, const std::filesystem::path& data) {
    constexpr double kFrame = 1.0 / 60.0;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    DataFolder::SetOverride(data);
    PlayerPrefs::ResetForTests();
    Random::InitState(1);
    Screen::SetSize(pixels, pixels);
    OffscreenContext context; // outlives the engine, whose renderer frees its GL objects first
    std::string error;
    if (!context.Create(pixels, pixels, &error)) return "no offscreen GL: " + error;
    std::string result;
    {
        Engine engine;
        RegisterGameScenes(engine);
        Renderer& renderer = engine.Service<Renderer>();
        if (!renderer.InitializeGL(pixels, pixels, &error)) return "no offscreen GL: " + error;
        engine.LoadScene(level);
        // The scene is built while stepping, so the canvases, player and camera can only be looked
        // up after these frames.
        for (int i = 0; i < 3; ++i) engine.Step(kFrame);
        for (Canvas* canvas : UiSystem::Of().SortedCanvases()) canvas->gameObject()->SetActive(false);
        if (GameMode* mode = GameMode::Instance())
            if (ThirdPersonController* player = mode->player.get()) player->gameObject()->SetActive(false);
        Camera* camera = Camera::main();
        if (!camera) {
            result = "the level has no camera";
        } else {
            // The brain would move it back to the match's cameras.
            if (auto* brain = camera->GetComponent<CameraBrain>()) brain->SetEnabled(false);
            camera->orthographic = true;
            camera->orthographicSize = frame.halfExtent;
            camera->nearClipPlane = 0.1f;
            camera->farClipPlane = 200.0f;
            // Pitched 90 degrees to look straight down. From 80 m up, the clip planes take in
            // heights from 79.9 down to -120.
            camera->transform()->SetPositionAndRotation(Vector3(frame.centreX, 80.0f, frame.centreZ),
                                                        Quaternion::Euler(90.0f, 0.0f, 0.0f));
            // The request is met during the frame stepped next, so lastScreenshotOk is read after
            // that step.
            renderer.RequestScreenshot(png);
            engine.Step(kFrame);
            if (!renderer.lastScreenshotOk()) result = "the top view of " + level + " was not written";
        }
        renderer.ShutdownGL();
    }
    PlayerPrefs::ResetForTests();
    return result;
}

} // namespace hideout::balance
