#pragma once
#include <string>

#include "platform/core/Component.h"

namespace hideout {

// The advertising accounts' built-in identifiers and the configuration document's address, read
// from the build's service settings (assets/config/services.json). The remote configuration may
// replace the identifiers for the run.
class AdIds : public Component {
public:
    inline static std::string AdmobAppId;
    inline static std::string AdmobInterstitialId, AdmobBannerId, AdmobBanner2Id, AdmobNativeBannerId;
    inline static std::string AppLovinInterstitialId, AppLovinBannerId, AppLovinBanner2Id, AppLovinNativeBannerId;
    inline static std::string LevelPlayAppkey;
    inline static std::string TenjinSdkId;
    inline static std::string StoreID;
    inline static std::string JsonLink;
    inline static std::string AppName, Package, Version;
    // The signing key's password and store belong to the machine that signs a release, never to the
    // game's files: they stay empty here.
    inline static std::string KeyPass, KeyPath;
    inline static int Bundle = 0;

    // Takes the built-in values from the service settings the first time it is called in a run
    // (the first user of the identifiers calls it).
    static void EnsureLoaded();
    // Takes them again, dropping whatever a configuration replaced (tests).
    static void LoadBuiltIn();
};

} // namespace hideout
