/*
 * Checks a link against UrlRules, hands it to the system's opener if that is switched on, and only
 * then remembers and traces it, so a refused or failed link leaves the last one unchanged. It also
 * builds links with an added query parameter.
 */
#include "platform/services/LinkOpener.h"

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Trace.h"
#include "platform/net/UrlRules.h"
#include "platform/services/SystemOpener.h"

namespace hideout {
namespace {

struct State {
    bool desktop = false;
    std::string last;
};

State& state() {
    static State s;
    return s;
}

// The last link is the run's; the desktop opener is the window build's setting and stays.
const bool registered = StaticReset::Register([] { state().last.clear(); });

} // namespace

bool LinkOpener::Open(std::string_view url) {
    const std::string why = UrlRules::LinkRefusal(url);
    if (!why.empty()) {
        Log::Warning("LinkOpener: a link was refused: " + why);
        return false;
    }
    const std::string link(url);
    // With the desktop opener off, the system call is skipped and the link still counts as opened.
    if (state().desktop && !SystemOpener::Open(link)) {
        Log::Warning("LinkOpener: the system's opener did not take the link (on the web: the browser blocked the new tab)");
        return false;
    }
    state().last = link;
    Trace::Emit("link_opened", {{"url", link}});
    return true;
}

std::string LinkOpener::WithQuery(std::string_view base, std::string_view key, std::string_view value) {
    std::string out(base);
    // A '?' already in the base means a query has begun: "a?x=1" continues with '&', plain "a"
    // with '?'.
    out += out.find('?') == std::string::npos ? '?' : '&';
    out += UrlRules::EncodeQueryValue(key);
    out += '=';
    out += UrlRules::EncodeQueryValue(value);
    return out;
}

void LinkOpener::UseDesktopOpener(bool use) { state().desktop = use; }

bool LinkOpener::desktopOpening() { return state().desktop; }

const std::string& LinkOpener::LastOpened() { return state().last; }

} // namespace hideout
