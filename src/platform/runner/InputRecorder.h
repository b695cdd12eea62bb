#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/InputSystem.h"

namespace hideout {

// Writes a run's input as an input script that replays it frame for frame: a "recording" header
// with the seed, the scene and the screen size, one "dt" line a frame, and every raw input event
// stamped with the end time of the frame that took it in. Lines are flushed each frame, so a crash
// keeps the run up to its last frame. Without an open file every call does nothing.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool Open(const std::filesystem::path& file, std::string* error = nullptr);
    bool isOpen() const { return file_ != nullptr; }

    // Writes the header; call once before the first frame.
    void Begin(uint64_t seed, const std::string& scene, int width, int height);
    // Raw input as InputSystem sees it (its observer), screen coordinates.
    void Observe(const InputSystem::RawEvent& e);
    // What the window tells the engine besides input.
    void Text(const std::string& utf8);
    void Focus(bool focused);
    void Pause(bool paused);
    void ScreenSize(int width, int height);
    // Writes one frame: its time step, then the input gathered for it, stamped with its end.
    void Frame(double start, double dt);
    // Writes the end of the run with its reason, then closes the file.
    void End(const std::string& reason);

    // False once a write has failed; the text says why.
    const std::string& error() const { return error_; }

private:
    void Queue(nlohmann::ordered_json line);
    void WriteLine(const nlohmann::ordered_json& line);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::vector<nlohmann::ordered_json> pending_;
    double lastEnd_ = 0;
    int screenHeight_ = 0;
    std::string error_;
};

} // namespace hideout
