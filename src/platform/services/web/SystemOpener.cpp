// On the web a link opens in a new tab, cut off from the game's page. The tab is opened empty, its
// way back to the page cut, and only then sent to the link: a window opened with "noopener" is
// never handed back, so a blocked popup could not be told from an opened one. A browser that
// blocks the popup (no tap or click just before, say) hands back none: the link was not opened.
#include "platform/services/SystemOpener.h"

#include <emscripten.h>

namespace hideout {
namespace {

// clang-format off
EM_JS(int, hideout_open_tab, (const char* url), {
    const address = UTF8ToString(url);
    let tab = null;
    try {
        tab = window.open("about:blank", "_blank");
    } catch (e) {
        return 0;
    }
    if (!tab) return 0;
    try {
        tab.opener = null;
        tab.location.replace(address);
    } catch (e) {
        tab.close();
        return 0;
    }
    return 1;
});
// clang-format on

} // namespace

bool SystemOpener::Open(const std::string& url) { return hideout_open_tab(url.c_str()) != 0; }

} // namespace hideout
