#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Task.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"

namespace hideout {

class PictureDecoder;
class PictureJob;

// Bounds of one picture load: the file's size, and each side of the picture (read from its header
// before anything is decoded).
struct PictureLimits {
    size_t maxBytes = 8u << 20;
    int maxSide = ImageCodec::kMaxDecodeSize;
};

// The handle of one picture load. Its texture is there once isDone(), on a later frame than the
// call; a handle of no file is done at once, without a texture.
class PictureRequest {
public:
    struct State;
    PictureRequest() = default;
    explicit PictureRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    bool isDone() const;
    // Once done: the texture, or null when the file is missing, too large or no picture.
    std::shared_ptr<Texture2D> texture() const;
    // Once done without a texture: why.
    std::string error() const;

private:
    std::shared_ptr<State> state_;
};

// The engine's picture loads: files decoded off the frame (a PictureDecoder) into textures, which
// are made on the main thread once a frame (input phase).
class Pictures final : public EngineService {
public:
    enum class Decoding { WorkerThread, MainLoop };
    // Process-wide, given before the engine: how pictures are decoded (for engines made from now),
    // and whether a frame waits for the pictures asked for on earlier frames. Waiting (the default,
    // for headless runs and tests) gives each picture on the frame after its request, so that runs
    // repeat exactly; without it (the window) a picture comes on the first frame after it is decoded.
    static void SetDecoding(Decoding decoding);
    static void SetWaitForDecoding(bool wait);

    explicit Pictures(Engine& engine);
    ~Pictures() override;
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    static Pictures& Current() { return Engine::Current().Service<Pictures>(); }

    PictureRequest Load(std::filesystem::path file, const PictureLimits& limits = {});
    // A frame task's wait for one load: co_await Pictures::Fetch(file) gives the texture or null.
    static Task<std::shared_ptr<Texture2D>> Fetch(std::filesystem::path file, PictureLimits limits = {});
    size_t pending() const { return pending_.size(); }

private:
    void Poll();

    Engine& engine_;
    std::unique_ptr<PictureDecoder> decoder_;
    int hook_ = 0;
    std::vector<std::shared_ptr<PictureRequest::State>> pending_;
};

} // namespace hideout
