#include "device/AppstoreHandler.h"

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

namespace hideout {

// Defined here with its reset, so that every user of it links it.
bool AppstoreHandler::OpenLinkExternally = false;

namespace {
const bool registered = StaticReset::Register([] { AppstoreHandler::OpenLinkExternally = false; });
} // namespace

void AppstoreHandler::appstoreClosed() { Log::Info("AppstoreHandler:: Appstore closed."); }

// The game is drawn landscape on every screen already: keeping the orientation changes nothing.
void AppstoreHandler::ResetTheScreen() {}

Task<void> AppstoreHandler::ResetTheBanner(float Delay) {
    co_await WaitSeconds(Delay);
    ResetTheScreen();
    OpenLinkExternally = true;
    co_await WaitSeconds(2.0);
    OpenLinkExternally = false;
}

} // namespace hideout
