#pragma once
#include <deque>
#include <memory>

#include "platform/render/PictureDecoder.h"

namespace hideout {

// Decodes pictures on the main loop, for a build without threads: each frame's Step does one step
// of the oldest job (reading the file, its header, the decode, a band of rows).
class SteppedPictureDecoder final : public PictureDecoder {
public:
    void Start(std::shared_ptr<PictureJob> job) override { jobs_.push_back(std::move(job)); }
    void Step() override;
    void Finish() override;

private:
    std::deque<std::shared_ptr<PictureJob>> jobs_;
};

} // namespace hideout
