// The web build decodes no video yet (the browser's decoder is not wired in): no download holds a
// stream it can play.
#include "platform/media/MediaProbe.h"

namespace hideout {

bool MediaProbe::HasVideoStream(std::string_view) { return false; }

} // namespace hideout
