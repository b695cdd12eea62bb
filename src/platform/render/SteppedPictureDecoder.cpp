/*
 * Advances the front job one step per call and drops it once done.
 */
#include "platform/render/SteppedPictureDecoder.h"

namespace hideout {

void SteppedPictureDecoder::Step() {
    if (!jobs_.empty() && jobs_.front()->Advance()) jobs_.pop_front();
}

void SteppedPictureDecoder::Finish() {
    while (!jobs_.empty()) Step();
}

} // namespace hideout
