// On the web a link opens in a new tab, cut off from the game's page.
#include "platform/services/SystemOpener.h"

#include <emscripten.h>

namespace hideout {
namespace {

// clang-format off
EM_JS(int, hideout_open_tab, (const char* url), {
    const tab = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    // With noopener the browser hands back no window even when the tab opened.
    return tab === undefined ? 0 : 1;
});
// clang-format on

} // namespace

bool SystemOpener::Open(const std::string& url) { return hideout_open_tab(url.c_str()) != 0; }

} // namespace hideout
