#include "platform/runner/Runner.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/audio/AudioDevice.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/SdlGamepadSource.h"
#include "platform/input/SdlInputSource.h"
#include "platform/net/ServiceSettings.h"
#include "platform/render/Cursor.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/runner/CommandLine.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/NativeDialogs.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiTextInput.h"
#include "platform/runner/FrameLoop.h"
#include "platform/runner/GameWindow.h"
#include "platform/net/WebRequests.h"
#include "platform/runner/InputRecorder.h"
#include "platform/services/LinkOpener.h"
#include "platform/runner/InputScript.h"
#include "platform/runner/ScriptedInput.h"
#include "platform/runner/TraceWriter.h"
#include "platform/services/AdSimSettings.h"
#include "platform/services/AdSimulator.h"

namespace hideout {

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr double kAfterScriptSeconds = 1.0;
constexpr double kTargetFrameSeconds = 1.0 / 60.0;

// One line on stderr; a control character that slipped into a message is escaped there.
void Fail(const std::string& message) { std::fprintf(stderr, "hideout: %s\n", Log::SingleLine(message).c_str()); }

// The shipped service settings with the override over them; the first problem otherwise.
std::string LoadServices(const RunOptions& o, ServicesFileLocator shipped) {
    std::optional<std::filesystem::path> overrideFile = o.services;
    if (!overrideFile)
        if (const char* env = std::getenv("HIDEOUT_SERVICES"); env && *env) overrideFile = std::filesystem::path(env);
    const std::optional<std::filesystem::path> file = shipped ? shipped() : std::nullopt;
    if (!file && !overrideFile) return {};
    ServiceSettingsResult loaded =
        file ? LoadServiceSettings(*file, overrideFile) : LoadServiceSettings(*overrideFile, std::nullopt);
    if (!loaded.ok()) return "bad service settings: " + loaded.errors.front();
    ServiceSettings::SetCurrent(std::move(loaded.settings));
    return {};
}

// Everything a run needs besides the engine: its options, script and trace.
struct Run {
    RunOptions options;
    std::optional<ScriptPlayer> script;
    // A recording's frame times, replayed in place of --dt.
    std::vector<double> frameSteps;
    InputRecorder recorder;
    TraceWriter trace;
    std::string quitReason;
    std::string startScene;
    bool screenshotRequested = false;
    // Why the run must end with a failure (a trace that cannot be written, a scene that failed to build).
    std::string failure;
};

// A run with its engine. It lives on the heap: on the web the frames run after RunGame returns.
// Members go in the order the run made them, and leave in the reverse one.
struct Session {
    Run run;
    std::optional<Engine> engine;
    OffscreenContext offscreen;
    std::optional<ScriptedInput> scripted;
    int code = 0;
};

// Ends a run whose trace or start scene failed; true when it must stop now.
bool CheckFailure(Engine& engine, Run& run) {
    if (run.failure.empty() && !run.trace.ok()) run.failure = run.trace.error();
    if (run.failure.empty()) return false;
    engine.RequestQuit();
    return true;
}

// Asks the renderer for the screenshot in the first frame whose run time reaches --at.
void MaybeRequestScreenshot(Engine& engine, Run& run, double frameEndTime, bool lastFrame) {
    const RunOptions& o = run.options;
    if (!o.screenshot || run.screenshotRequested) return;
    const bool due = o.screenshotAt ? frameEndTime + 1e-9 >= *o.screenshotAt : lastFrame;
    if (!due) return;
    engine.Service<Renderer>().RequestScreenshot(*o.screenshot);
    run.screenshotRequested = true;
}

// How many frames a headless run lasts; -1 (with the reason) when more than the runner can count.
int64_t HeadlessFrames(const Run& run, std::string& error) {
    const RunOptions& o = run.options;
    if (o.frames) return *o.frames;
    if (!o.seconds && !run.frameSteps.empty()) return static_cast<int64_t>(run.frameSteps.size());
    double seconds = kDefaultHeadlessSeconds;
    if (o.seconds)
        seconds = *o.seconds;
    else if (run.script)
        seconds = run.script->EndTime() + kAfterScriptSeconds;
    error = CheckRunLength(o, seconds, o.seconds ? "--seconds" : run.script ? "the input script's length" : "the default length");
    if (!error.empty()) return -1;
    return static_cast<int64_t>(std::round(seconds / o.dt));
}

// A run that ends before its screenshot was taken (a quit, or no --at) draws one more frame for it.
void ShootLastFrame(Engine& engine, Run& run) {
    if (!run.options.screenshot || run.screenshotRequested) return;
    MaybeRequestScreenshot(engine, run, Time::unscaledTimeAsDouble(), true);
    engine.Step(0.0);
}

// One frame: the script's input of this frame, then the engine's frame.
void StepFrame(Engine& engine, Run& run, ScriptedInput& scripted, double realDelta, bool lastFrame = false) {
    scripted.BeginFrame();
    const double frameEnd = Time::unscaledTimeAsDouble() + realDelta;
    if (run.script) run.script->Advance(frameEnd, scripted);
    run.recorder.Frame(Time::unscaledTimeAsDouble(), realDelta);
    MaybeRequestScreenshot(engine, run, frameEnd, lastFrame);
    engine.Step(realDelta);
}

void RunHeadless(Engine& engine, Run& run, ScriptedInput& scripted, int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        const auto frame = static_cast<size_t>(i);
        const double dt = frame < run.frameSteps.size() ? run.frameSteps[frame] : run.options.dt;
        if (run.options.waitNetwork)
            if (WebRequests* web = engine.FindService<WebRequests>()) web->Settle();
        StepFrame(engine, run, scripted, dt, i + 1 == frames);
        if (CheckFailure(engine, run)) return;
        if (engine.quitRequested()) {
            run.quitReason = run.script && !run.script->quitReason().empty() ? run.script->quitReason() : "application";
            ShootLastFrame(engine, run);
            return;
        }
    }
    run.quitReason = run.options.frames ? "frames" : "seconds";
}

// What the window's frames keep between them.
struct WindowFrames {
    GameWindow window;
    std::optional<SdlInputSource> source;
    std::optional<SdlGamepadSource> gamepads;
    std::chrono::steady_clock::time_point last;
};

// One frame of the window: its events, then the engine's frame. False when the run must end.
bool WindowFrame(Session& session, WindowFrames& frames) {
    using Clock = std::chrono::steady_clock;
    Engine& engine = *session.engine;
    Run& run = session.run;
    GameWindow& window = frames.window;
    SdlInputSource& source = *frames.source;
    SdlGamepadSource& gamepads = *frames.gamepads;
    Renderer& renderer = engine.Service<Renderer>();
    if (engine.quitRequested()) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            run.quitReason = "window closed";
            engine.RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    renderer.Resize(window.drawableWidth(), window.drawableHeight());
                    Screen::SetSize(window.drawableWidth(), window.drawableHeight());
                    source.SetScreenSize(Screen::width(), Screen::height());
                    run.recorder.ScreenSize(Screen::width(), Screen::height());
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.SetApplicationFocused(true);
                    run.recorder.Focus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    engine.SetApplicationFocused(false);
                    run.recorder.Focus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    engine.SetApplicationPaused(true);
                    run.recorder.Pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    engine.SetApplicationPaused(false);
                    run.recorder.Pause(false);
                    break;
                default:
                    break;
            }
        } else if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
            window.ToggleFullscreen();
        }
        if (event.type == SDL_TEXTINPUT) {
            UiTextInput::Push(event.text.text);
            run.recorder.Text(event.text.text);
        }
        if (!gamepads.Handle(event)) source.Handle(event);
    }
    // The keyboard types text only while an input field has the focus.
    if (UiTextInput::wanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (UiTextInput::wanted())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (engine.quitRequested()) return false;
    const auto now = Clock::now();
    const double delta = std::chrono::duration<double>(now - frames.last).count();
    frames.last = now;
    StepFrame(engine, run, *session.scripted, delta);
    if (CheckFailure(engine, run)) return false;
    Cursor::ApplyToWindow();
    window.Present();
    // Without a working vsync (offscreen, some drivers) keep to about 60 frames a second.
    const double spent = std::chrono::duration<double>(Clock::now() - now).count();
    if (spent < kTargetFrameSeconds) FrameLoop::Wait(kTargetFrameSeconds - spent);
    return true;
}

// Opens the window and runs its frames; `finished` gets the exit code once they end (at once
// when the window cannot open).
void RunWindow(const std::shared_ptr<Session>& session, std::function<void(int)> finished) {
    Engine& engine = *session->engine;
    Run& run = session->run;
    // The interface's glyphs are worked out while the window and GL start, ready for the first frame.
    for (FontStyle style : {FontStyle::Bold, FontStyle::Regular})
        FontLibrary::Default().Prebake(style, FontLibrary::PrintableAscii());
    SdlInputSource::ConfigureHints();
    auto frames = std::make_shared<WindowFrames>();
    GameWindow& window = frames->window;
    std::string error;
    if (!window.Open("hideout", run.options.width, run.options.height, error)) {
        Fail(error + " (use --headless where there is no display)");
        return finished(1);
    }
    SdlInputSource& source = frames->source.emplace(InputSystem::Instance());
    // Game controllers plugged in now or later arrive as device events.
    SdlGamepadSource& gamepads = frames->gamepads.emplace(InputSystem::Instance());
    if (std::string padError; !gamepads.Start(&padError)) Log::Warning(padError + ": the game runs without a gamepad");
    // In the window the dialogs are drawn over the game and links reach the desktop's opener.
    NativeDialogs::SetDrawn(true);
    LinkOpener::UseDesktopOpener(true);
    AdSimulator::SetInteractive(true); // a person closes the full-screen test advertisements
    Renderer& renderer = engine.Service<Renderer>();
    if (!renderer.InitializeGL(window.drawableWidth(), window.drawableHeight(), &error)) {
        Fail(error);
        return finished(1);
    }
    Screen::SetSize(window.drawableWidth(), window.drawableHeight());
    source.SetScreenSize(Screen::width(), Screen::height());
    run.recorder.Begin(run.options.seed.value_or(RandomStream::kDefaultSeed), run.startScene, Screen::width(), Screen::height());
    // Sound plays in the window; without an audio device the game runs on silently.
    if (!AudioDevice::Open()) Log::Warning("No audio device: the game runs without sound");

    frames->last = std::chrono::steady_clock::now();
    FrameLoop::Run([session, frames] { return WindowFrame(*session, *frames); },
                   [session, frames, finished]() mutable {
                       Engine& engine = *session->engine;
                       Run& run = session->run;
                       if (run.quitReason.empty())
                           run.quitReason =
                               run.script && !run.script->quitReason().empty() ? run.script->quitReason() : "application";
                       ShootLastFrame(engine, run);
                       engine.Service<Renderer>().ShutdownGL(); // while the window's context is still there
                       frames.reset();
                       finished(0);
                   });
}

// What every run does once its frames are over: the screenshot's and script's verdicts, the
// quit line, the teardown. The run's exit code.
int FinishRun(Session& session, int code) {
    Run& run = session.run;
    const RunOptions& o = run.options;
    Engine& engine = *session.engine;
    ScriptedInput& scripted = *session.scripted;
    if (o.screenshot && code == 0) {
        Renderer* renderer = engine.FindService<Renderer>();
        if (!run.screenshotRequested || !renderer || !renderer->lastScreenshotOk()) {
            Fail("the screenshot " + o.screenshot->string() + " was not written");
            code = 1;
        } else {
            std::printf("screenshot: %s\n", o.screenshot->string().c_str());
        }
    }

    if (!scripted.failure().empty()) {
        run.quitReason = "script failed";
        Fail(scripted.failure());
        code = 1;
    }
    if (!run.failure.empty()) {
        run.quitReason = "failed";
        code = 1;
    }
    Trace::Emit("quit", {{"reason", run.quitReason}});
    // "quit" is the run's last line: what the teardown does (screens closing) is not traced.
    Trace::SetSink(nullptr);
    InputSystem::Instance().SetObserver(nullptr);
    run.recorder.End(run.quitReason);
    if (!run.recorder.error().empty()) {
        Fail(run.recorder.error());
        code = code ? code : 1;
    }
    engine.Shutdown();
    if (Renderer* renderer = engine.FindService<Renderer>()) renderer->ShutdownGL();
    PlayerPrefs::SetSaveListener(nullptr);
    run.trace.Close();
    // Closing the window keeps what the player set; after the trace, so a replay traces alike.
    if (!o.headless) PlayerPrefs::Save();
    // Reported last: a trace that failed on its final lines or its close fails the run too.
    if (run.failure.empty() && !run.trace.ok()) run.failure = run.trace.error();
    if (!run.failure.empty()) {
        Fail(run.failure);
        code = 1;
    }
    return code;
}

} // namespace

int RunGame(int argc, char** argv, SceneRegistration registerScenes, ServicesFileLocator shippedServices) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.ok()) {
        Fail(parsed.error + " (see hideout --help)");
        return 2;
    }
    auto session = std::make_shared<Session>();
    Run& run = session->run;
    run.options = parsed.options;
    const RunOptions& o = run.options;
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }

    if (const std::string error = LoadServices(o, shippedServices); !error.empty()) {
        Fail(error);
        return 2;
    }
    if (o.adSim) {
        AdSimSettingsResult adSim = LoadAdSimSettings(*o.adSim);
        if (!adSim.ok()) {
            Fail("bad ad-sim settings: " + adSim.errors.front());
            return 2;
        }
        AdSimSettings::SetCurrent(adSim.settings);
    }
    Log::KeepOutput(o.verbose);

    Engine& engine = session->engine.emplace();
    if (registerScenes) registerScenes(engine);
    if (o.listScenes) {
        for (int i = 0; i < engine.sceneCount(); ++i) std::printf("%d %s\n", i, engine.SceneNameAt(i).c_str());
        return 0;
    }

    std::optional<RecordingHeader> recording;
    if (o.input) {
        ScriptParseResult script =
            ParseInputScriptFile(*o.input, [](std::string_view key) { return KeyCodeFromName(key).has_value(); });
        if (!script.error.empty()) {
            Fail(script.error);
            return 2;
        }
        run.script.emplace(std::move(script.actions));
        run.frameSteps = std::move(script.frameSteps);
        recording = script.recording;
    }
    // A recording starts as its run did, unless the command line says otherwise.
    if (recording) {
        if (!run.options.scene) run.options.scene = recording->scene;
        if (!run.options.seed) run.options.seed = recording->seed;
        if (!run.options.sizeGiven) {
            run.options.width = recording->width;
            run.options.height = recording->height;
        }
    }
    run.startScene = o.scene.value_or(engine.SceneNameAt(0));
    const std::string& startScene = run.startScene;
    if (engine.BuildIndexOf(startScene) < 0) {
        Fail("unknown scene '" + Log::Escape(startScene) + "' (see hideout --list-scenes)");
        return 2;
    }
    int64_t headlessFrames = 0;
    if (o.headless) {
        std::string error;
        headlessFrames = HeadlessFrames(run, error);
        if (headlessFrames < 0) {
            Fail(error);
            return 2;
        }
    }
    if (o.trace) {
        std::string error;
        if (!run.trace.Open(*o.trace, &error)) {
            Fail(error);
            return 2;
        }
    }
    if (o.record) {
        std::string error;
        if (!run.recorder.Open(*o.record, &error)) {
            Fail(error);
            return 2;
        }
        InputSystem::Instance().SetObserver([&run](const InputSystem::RawEvent& e) { run.recorder.Observe(e); });
    }

    if (o.dataDir) DataFolder::SetOverride(*o.dataDir);
    Random::InitState(o.seed.value_or(RandomStream::kDefaultSeed));
    AdSimulator::SetSeed(o.seed.value_or(RandomStream::kDefaultSeed));
    Screen::SetSize(o.width, o.height);

    Trace::SetSink([&run](std::string_view ev, const nlohmann::ordered_json& fields) {
        run.trace.Write(Time::unscaledTimeAsDouble(), Time::frameCount(), ev, fields);
    });
    engine.sceneLoaded.Subscribe(nullptr, &run, [](const Scene& scene) {
        Trace::Emit("scene_loaded", {{"scene", scene.name}, {"index", scene.buildIndex}});
    });
    // The game goes back to its menu after a scene that failed to build; a headless run has no
    // one to show it to and ends with the reason.
    engine.sceneFailed.Subscribe(nullptr, &run, [&run](const Scene& scene, const std::string& error) {
        Trace::Emit("scene_failed", {{"scene", scene.name}, {"index", scene.buildIndex}, {"error", error}});
        if (run.options.headless && run.failure.empty()) run.failure = "scene " + scene.name + " could not be built: " + error;
    });
    PlayerPrefs::SetSaveListener([] { Trace::Emit("prefs_saved"); });

    // Headless runs draw only for a screenshot, into an offscreen context of the screen's size.
    OffscreenContext& offscreen = session->offscreen;
    if (o.headless && o.screenshot) {
        std::string error;
        if (!offscreen.Create(o.width, o.height, &error) || !engine.Service<Renderer>().InitializeGL(o.width, o.height, &error)) {
            Fail("cannot render the screenshot: " + error);
            return 1;
        }
    }

    ScriptedInput& scripted = session->scripted.emplace(engine);
    if (o.headless)
        run.recorder.Begin(run.options.seed.value_or(RandomStream::kDefaultSeed), startScene, Screen::width(), Screen::height());
    engine.LoadScene(startScene);
    if (o.headless) {
        RunHeadless(engine, run, scripted, headlessFrames);
        return FinishRun(*session, 0);
    }
    RunWindow(session, [session](int code) { session->code = FinishRun(*session, code); });
    // On the web the frames run after this returns, and the session lives on in them.
    return session->code;
}

} // namespace hideout
