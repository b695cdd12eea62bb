#include "platform/runner/Runner.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "platform/render/Pictures.h"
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
#include "platform/runner/InputScript.h"
#include "platform/runner/ScriptedInput.h"
#include "platform/runner/TraceWriter.h"
#include "platform/services/AdSimSettings.h"
#include "platform/services/DependencyCheck.h"
#include "platform/services/AdSimulator.h"

namespace hideout {

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr double kAfterScriptSeconds = 1.0;
constexpr double kTargetFrameSeconds = 1.0 / 60.0;
// --fast draws one fixed step in this many and gives the window's events a turn this often.
constexpr int64_t kFastDrawEvery = 8;
constexpr std::chrono::milliseconds kFastBatch{12};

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

// Asks the renderer for the screenshot in the first frame whose run time reaches --at; true then.
bool MaybeRequestScreenshot(Engine& engine, Run& run, double frameEndTime, bool lastFrame) {
    const RunOptions& o = run.options;
    if (!o.screenshot || run.screenshotRequested) return false;
    const bool due = o.screenshotAt ? frameEndTime + 1e-9 >= *o.screenshotAt : lastFrame;
    if (!due) return false;
    engine.Service<Renderer>().RequestScreenshot(*o.screenshot);
    run.screenshotRequested = true;
    return true;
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

// One frame: the script's input of this frame, then the engine's frame. A frame not drawn is drawn
// all the same when it takes the screenshot; true when it was drawn.
bool StepFrame(Engine& engine, Run& run, ScriptedInput& scripted, double realDelta, bool lastFrame = false, bool draw = true) {
    scripted.BeginFrame();
    const double frameEnd = Time::unscaledTimeAsDouble() + realDelta;
    if (run.script) run.script->Advance(frameEnd, scripted);
    run.recorder.Frame(Time::unscaledTimeAsDouble(), realDelta);
    draw = MaybeRequestScreenshot(engine, run, frameEnd, lastFrame) || draw;
    engine.Step(realDelta, draw);
    return draw;
}

// The frame time of a fixed step: a recording's own, else --dt.
double FixedStep(const Run& run, int64_t frame) {
    const auto index = static_cast<size_t>(frame);
    return index < run.frameSteps.size() ? run.frameSteps[index] : run.options.dt;
}

void RunHeadless(Engine& engine, Run& run, ScriptedInput& scripted, int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        if (run.options.waitNetwork)
            if (WebRequests* web = engine.FindService<WebRequests>()) web->Settle();
        StepFrame(engine, run, scripted, FixedStep(run, i), i + 1 == frames);
        if (CheckFailure(engine, run)) return;
        if (engine.quitRequested()) {
            run.quitReason = run.script && !run.script->quitReason().empty() ? run.script->quitReason() : "application";
            ShootLastFrame(engine, run);
            return;
        }
    }
    run.quitReason = run.options.frames ? "frames" : "seconds";
}

// The application's pause and focus as the window reports them: minimised or hidden and restored
// or shown on the desktop, the page's visibility and focus in a browser. SDL hands them over in an
// event watch, as they happen: a page in a hidden tab gets no frames until it is shown again, and
// what the game does on a pause (its saves) must not wait for that.
struct ApplicationWatch {
    Engine& engine;
    Run& run;
    bool paused = false;
};

int WatchApplication(void* data, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 0;
    ApplicationWatch& watch = *static_cast<ApplicationWatch*>(data);
    switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            const bool focused = event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            ScriptedInput::RaiseFocus(watch.engine, focused);
            watch.run.recorder.Focus(focused);
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: {
            const bool paused = event->window.event == SDL_WINDOWEVENT_MINIMIZED || event->window.event == SDL_WINDOWEVENT_HIDDEN;
            // Each change once: a minimised window is hidden too, a window is shown as it opens and
            // restored from maximised.
            if (paused == watch.paused) break;
            watch.paused = paused;
            ScriptedInput::RaisePause(watch.engine, paused);
            watch.run.recorder.Pause(paused);
            break;
        }
        default:
            break;
    }
    return 0;
}

// What the window's frames keep between them.
struct WindowFrames {
    GameWindow window;
    std::optional<SdlInputSource> source;
    std::optional<SdlGamepadSource> gamepads;
    std::optional<ApplicationWatch> application;
    std::chrono::steady_clock::time_point last;
    int64_t fastFrames = 0; // --fast: the fixed steps taken so far

    ~WindowFrames() {
        if (application) SDL_DelEventWatch(WatchApplication, &*application);
    }
};

// A change of the window's size, passed to the engine and the recording.
void HandleWindowEvent(Engine& engine, Run& run, WindowFrames& frames, const SDL_WindowEvent& event) {
    if (event.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
    GameWindow& window = frames.window;
    engine.Service<Renderer>().Resize(window.drawableWidth(), window.drawableHeight());
    Screen::SetSize(window.drawableWidth(), window.drawableHeight());
    frames.source->SetScreenSize(Screen::width(), Screen::height());
    run.recorder.ScreenSize(Screen::width(), Screen::height());
}

// The window's events of this frame; the keyboard types text only while an input field has the focus.
void PollEvents(Engine& engine, Run& run, WindowFrames& frames) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            run.quitReason = "window closed";
            engine.RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(engine, run, frames, event.window);
        } else if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
            frames.window.ToggleFullscreen();
        }
        if (event.type == SDL_TEXTINPUT) {
            UiTextInput::Push(event.text.text);
            run.recorder.Text(event.text.text);
        }
        if (!frames.gamepads->Handle(event)) frames.source->Handle(event);
    }
    if (UiTextInput::wanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (UiTextInput::wanted())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

// --fast: fixed steps one after the other for the time of a window frame, every few drawn. As in a
// headless run that waits for the network, a step waits until every web request under way has
// ended, so that each answer arrives on the frame after its request; the window is not blocked
// meanwhile (on the web the page must return to its event loop for the fetch to go on).
bool FastFrames(Session& session, WindowFrames& frames, std::chrono::steady_clock::time_point start) {
    Engine& engine = *session.engine;
    Run& run = session.run;
    bool drawn = false;
    do {
        // Looked up each time: a step may make the service with its first request.
        if (WebRequests* web = engine.FindService<WebRequests>(); web && !web->settled()) {
            web->WaitForActivity(static_cast<int>(kFastBatch.count()));
            break;
        }
        const int64_t frame = frames.fastFrames++;
        drawn =
            StepFrame(engine, run, *session.scripted, FixedStep(run, frame), false, frames.fastFrames % kFastDrawEvery == 0) ||
            drawn;
        if (CheckFailure(engine, run)) return false;
        if (engine.quitRequested()) break;
    } while (std::chrono::steady_clock::now() - start < kFastBatch);
    if (!drawn) return true;
    Cursor::ApplyToWindow();
    frames.window.Present();
    return true;
}

// One frame of the window: its events, then the engine's frame. False when the run must end.
bool WindowFrame(Session& session, WindowFrames& frames) {
    using Clock = std::chrono::steady_clock;
    Engine& engine = *session.engine;
    Run& run = session.run;
    if (engine.quitRequested()) return false;
    PollEvents(engine, run, frames);
    if (engine.quitRequested()) return false;
    const auto now = Clock::now();
    if (run.options.fast) return FastFrames(session, frames, now);
    const double delta = std::chrono::duration<double>(now - frames.last).count();
    frames.last = now;
    StepFrame(engine, run, *session.scripted, delta);
    if (CheckFailure(engine, run)) return false;
    Cursor::ApplyToWindow();
    frames.window.Present();
    // Without a working vsync (offscreen, some drivers) keep to about 60 frames a second.
    const double spent = std::chrono::duration<double>(Clock::now() - now).count();
    if (spent < kTargetFrameSeconds) FrameLoop::Wait(kTargetFrameSeconds - spent);
    return true;
}

// Opens the window with its input, GL, dialogs and sound; the reason when it cannot.
std::string OpenWindow(Engine& engine, Run& run, WindowFrames& frames) {
    // The interface's glyphs are worked out while the window and GL start, ready for the first frame.
    for (FontStyle style : {FontStyle::Bold, FontStyle::Regular})
        FontLibrary::Default().Prebake(style, FontLibrary::PrintableAscii());
    SdlInputSource::ConfigureHints();
    GameWindow& window = frames.window;
    std::string error;
    if (!window.Open("hideout", run.options.width, run.options.height, error))
        return error + " (use --headless where there is no display)";
    SdlInputSource& source = frames.source.emplace(InputSystem::Instance());
    SDL_AddEventWatch(WatchApplication, &frames.application.emplace(ApplicationWatch{engine, run}));
    // Game controllers plugged in now or later arrive as device events.
    SdlGamepadSource& gamepads = frames.gamepads.emplace(InputSystem::Instance());
    if (std::string padError; !gamepads.Start(&padError)) Log::Warning(padError + ": the game runs without a gamepad");
    // In the window the dialogs are drawn over the game and links reach the desktop's opener.
    NativeDialogs::SetDrawn(true);
    LinkOpener::UseDesktopOpener(true);
    AdSimulator::SetInteractive(true); // a person closes the full-screen test advertisements
    if (!engine.Service<Renderer>().InitializeGL(window.drawableWidth(), window.drawableHeight(), &error)) return error;
    Screen::SetSize(window.drawableWidth(), window.drawableHeight());
    source.SetScreenSize(Screen::width(), Screen::height());
    run.recorder.Begin(run.options.seed.value_or(RandomStream::kDefaultSeed), run.startScene, Screen::width(), Screen::height());
    // Sound plays in the window; without an audio device the game runs on silently.
    if (!AudioDevice::Open()) Log::Warning("No audio device: the game runs without sound");
    return {};
}

// Opens the window and runs its frames; `finished` gets the exit code once they end (at once
// when the window cannot open).
void RunWindow(const std::shared_ptr<Session>& session, std::function<void(int)> finished) {
    auto frames = std::make_shared<WindowFrames>();
    if (const std::string error = OpenWindow(*session->engine, session->run, *frames); !error.empty()) {
        Fail(error);
        return finished(1);
    }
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

// Ends the program before a run for bad options, --help and --version: its exit code.
std::optional<int> AnswerWithoutRunning(const ParseResult& parsed) {
    if (!parsed.ok()) {
        Fail(parsed.error + " (see hideout --help)");
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    return std::nullopt;
}

// The service and ad-sim settings made current; the first problem otherwise.
std::string LoadSettings(const RunOptions& o, ServicesFileLocator shippedServices) {
    if (std::string error = LoadServices(o, shippedServices); !error.empty()) return error;
    if (o.adSim) {
        AdSimSettingsResult adSim = LoadAdSimSettings(*o.adSim);
        if (!adSim.ok()) return "bad ad-sim settings: " + adSim.errors.front();
        AdSimSettings::SetCurrent(adSim.settings);
    }
    return {};
}

// Reads --input; a recording starts as its run did, unless the command line says otherwise.
std::string LoadInputScript(Run& run) {
    if (!run.options.input) return {};
    ScriptParseResult script =
        ParseInputScriptFile(*run.options.input, [](std::string_view key) { return KeyCodeFromName(key).has_value(); });
    if (!script.error.empty()) return script.error;
    run.script.emplace(std::move(script.actions));
    run.frameSteps = std::move(script.frameSteps);
    if (const std::optional<RecordingHeader>& recording = script.recording) {
        if (!run.options.scene) run.options.scene = recording->scene;
        if (!run.options.seed) run.options.seed = recording->seed;
        if (!run.options.sizeGiven) {
            run.options.width = recording->width;
            run.options.height = recording->height;
        }
    }
    return {};
}

std::string ChooseStartScene(const Engine& engine, Run& run) {
    run.startScene = run.options.scene.value_or(engine.SceneNameAt(0));
    if (engine.BuildIndexOf(run.startScene) < 0)
        return "unknown scene '" + Log::Escape(run.startScene) + "' (see hideout --list-scenes)";
    return {};
}

// Opens the trace and the recording the command line asks for; the recording observes the raw input.
std::string OpenOutputs(Run& run) {
    const RunOptions& o = run.options;
    if (std::string error; o.trace && !run.trace.Open(*o.trace, &error)) return error;
    // A screenshot goes into a folder that is there, as the trace and the recording do.
    if (o.screenshot) {
        const std::filesystem::path folder = o.screenshot->parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return "cannot write the screenshot " + o.screenshot->string() + ": " +
                   std::make_error_code(std::errc::no_such_file_or_directory).message();
    }
    if (o.record) {
        if (std::string error; !run.recorder.Open(*o.record, &error)) return error;
        InputSystem::Instance().SetObserver([&run](const InputSystem::RawEvent& e) { run.recorder.Observe(e); });
    }
    return {};
}

// The process-wide settings of the run: data folder, seeds, screen size, and whether a frame
// waits for the pictures being decoded and the dependency check (headless, --fast and a recording
// window, so that runs and replays repeat exactly; not in a window at its own pace).
void ApplyRunSettings(const RunOptions& o) {
    if (o.dataDir) DataFolder::SetOverride(*o.dataDir);
    const bool repeatable = o.headless || o.fast || o.record.has_value();
    Pictures::SetWaitForDecoding(repeatable);
    DependencyCheck::SetWaitForResult(repeatable);
    Random::InitState(o.seed.value_or(RandomStream::kDefaultSeed));
    AdSimulator::SetSeed(o.seed.value_or(RandomStream::kDefaultSeed));
    Screen::SetSize(o.width, o.height);
}

// Sends the trace to the run's writer and traces the scene loads, failed scenes and saved prefs.
void TraceRun(Engine& engine, Run& run) {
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
}

// Headless runs draw only for a screenshot, into an offscreen context of the screen's size.
bool StartOffscreen(Engine& engine, const RunOptions& o, OffscreenContext& offscreen) {
    std::string error;
    if (offscreen.Create(o.width, o.height, &error) && engine.Service<Renderer>().InitializeGL(o.width, o.height, &error))
        return true;
    Fail("cannot render the screenshot: " + error);
    return false;
}

// A run that ended well fails when the screenshot it asked for was not written.
int ReportScreenshot(Engine& engine, const Run& run, int code) {
    const RunOptions& o = run.options;
    if (!o.screenshot || code != 0) return code;
    Renderer* renderer = engine.FindService<Renderer>();
    if (!run.screenshotRequested || !renderer || !renderer->lastScreenshotOk()) {
        Fail("the screenshot " + o.screenshot->string() + " was not written");
        return 1;
    }
    std::printf("screenshot: %s\n", o.screenshot->string().c_str());
    return code;
}

// Traces the quit with the run's outcome and ends the trace and the recording there.
int EndRun(Run& run, const ScriptedInput& scripted, int code) {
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
    return code;
}

// Shuts the engine down and closes the trace.
int TearDown(Engine& engine, Run& run, int code) {
    engine.Shutdown();
    if (Renderer* renderer = engine.FindService<Renderer>()) renderer->ShutdownGL();
    PlayerPrefs::SetSaveListener(nullptr);
    run.trace.Close();
    // Closing the window keeps what the player set; after the trace, so a replay traces alike.
    if (!run.options.headless) PlayerPrefs::Save();
    // Reported last: a trace that failed on its final lines or its close fails the run too.
    if (run.failure.empty() && !run.trace.ok()) run.failure = run.trace.error();
    if (!run.failure.empty()) {
        Fail(run.failure);
        code = 1;
    }
    return code;
}

// What every run does once its frames are over: the screenshot's and script's verdicts, the
// quit line, the teardown. The run's exit code.
int FinishRun(Session& session, int code) {
    Engine& engine = *session.engine;
    code = ReportScreenshot(engine, session.run, code);
    code = EndRun(session.run, *session.scripted, code);
    return TearDown(engine, session.run, code);
}

} // namespace

int RunGame(int argc, char** argv, SceneRegistration registerScenes, ServicesFileLocator shippedServices) {
    const ParseResult parsed = ParseCommandLine(argc, argv);
    if (const std::optional<int> code = AnswerWithoutRunning(parsed)) return *code;
    auto session = std::make_shared<Session>();
    Run& run = session->run;
    run.options = parsed.options;
    const RunOptions& o = run.options;
    if (const std::string error = LoadSettings(o, shippedServices); !error.empty()) {
        Fail(error);
        return 2;
    }
    Log::KeepOutput(o.verbose);

    Engine& engine = session->engine.emplace();
    if (registerScenes) registerScenes(engine);
    if (o.listScenes) {
        for (int i = 0; i < engine.sceneCount(); ++i) std::printf("%d %s\n", i, engine.SceneNameAt(i).c_str());
        return 0;
    }
    std::string error = LoadInputScript(run);
    if (error.empty()) error = ChooseStartScene(engine, run);
    int64_t headlessFrames = 0;
    if (error.empty() && o.headless) headlessFrames = HeadlessFrames(run, error);
    if (error.empty()) error = OpenOutputs(run);
    if (!error.empty()) {
        Fail(error);
        return 2;
    }
    ApplyRunSettings(o);
    TraceRun(engine, run);
    if (o.headless && o.screenshot && !StartOffscreen(engine, o, session->offscreen)) return 1;

    ScriptedInput& scripted = session->scripted.emplace(engine);
    if (o.headless)
        run.recorder.Begin(run.options.seed.value_or(RandomStream::kDefaultSeed), run.startScene, Screen::width(),
                           Screen::height());
    engine.LoadScene(run.startScene);
    if (o.headless) {
        RunHeadless(engine, run, scripted, headlessFrames);
        return FinishRun(*session, 0);
    }
    RunWindow(session, [session](int code) { session->code = FinishRun(*session, code); });
    // On the web the frames run after this returns, and the session lives on in them.
    return session->code;
}

} // namespace hideout
