#pragma once
#include <string>

#include "crosspromo/InHouse.h"

namespace hideout {

class CrossPromoController;
class Transform;

// The in-house promotion windows. Every slot has the same parts under its own object (which stays
// active so that its tasks run): "Window" (PromoWindow) holding "Picture" (PromoImage, whose first
// child "Video" carries the video player and its image), "TitleBar" > "TitleRow" > "Title"
// (AppOpenAppName) beside "AppIcon" (AppOpenAppIcon), "InstallButton" (PlayBtn); the full-screen
// slot adds "CloseButton" (OkBtn: "Ring", "Cross", "Count"), the app-open slot "GameName" and
// "GameIcon". Each slot's descriptor address comes from the build's service settings.
CrossPromoController* BuildInHouseSlot(Transform* parent, InHouse kind, const std::string& name);

// The loading screen's in-house native: a native slot on the right half of the screen, on its own
// canvas that survives scene loads and draws above the loading screen.
CrossPromoController* BuildLoadingNativeSlot();

// The registry, the video catalogue and the slots of the long-lived advertising objects, on a
// canvas that survives scene loads.
void BuildInHouseLayer();

// A level promotion card in a scroll list of the main menu, placed there by an AutoIHPlacer.
void BuildMenuPromotion(Transform* canvasRoot);

} // namespace hideout
