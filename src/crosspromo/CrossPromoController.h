#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/CrossPromoDescriptor.h"
#include "crosspromo/InHouse.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/render/Sprite.h"

namespace hideout {

class Button;
class Image;
struct Scene;
class Text;
class VideoPlayer;
class LevelsAdsHandler;

// One in-house promotion slot on a promotion window: its catalogue (descriptor download or the
// cached copy, pictures downloaded one after another into the data folder) and its display
// (picking the app, picture or video, install button, refresh, the full-screen close countdown).
class CrossPromoController : public Component {
public:
    // Catalogue side.
    bool ShowAdOnStart = false;
    float RefreshTime = 5.0f;
    std::string DescriptorUrl;
    bool LogOn = false;
    Ref<GameObject> PromoWindow;
    InHouse inHouse = InHouse::TopBanner;
    bool UseOldFile = false;
    std::vector<AppItem> Apps;
    std::vector<std::filesystem::path> downloadedFiles;
    std::string parsedjson;
    std::optional<CrossPromoDescriptor> descriptor;

    // Display side.
    Ref<Button> PlayBtn;
    Ref<Button> OkBtn;     // child 0 the ring, child 1 the cross, child 2 the countdown text
    Ref<Image> PromoImage; // first child: the video object (VideoPlayer and its image)
    Ref<Text> AppName;
    Ref<Image> AppIcon;
    Ref<Text> AppOpenAppName;
    Ref<Image> AppOpenAppIcon;
    Ref<GameObject> HideBannerBtn;
    std::string GAString;
    bool IsShowing = false;
    std::function<void()> btnACtion;
    int LastIndex = -1;
    int SelectedIndex = 0;
    Ref<VideoPlayer> m_VideoPlayer;
    std::shared_ptr<Texture2D> renderTexture; // the level slot's 512 x 512 video target

    // Bounds of what a catalogue may bring.
    static constexpr int kMaxApps = CrossPromoDescriptor::kMaxApps;
    static constexpr size_t kTitleMaxBytes = CrossPromoDescriptor::kTitleMaxBytes;
    static constexpr double kShortWait = 0.15;
    // Tweens on AppOpenAppIcon restarted at a show, by id.
    static constexpr const char* kTweenBannerOne = "Inhouse_BannerOne";
    static constexpr const char* kTweenBannerTwo = "Inhouse_BannerTwo";
    static constexpr const char* kTweenAppOpenIcon = "AppOpen_Icon";
    static constexpr const char* kTweenInhouseIcon = "Inhouse_Icon";

    // Catalogue operations.
    void FetchInhouseData();
    Task<void> DownloadJsonDescriptor();
    Task<void> HandleResponse(std::string responseJson);
    Task<void> HandleResponseFromOldFile();
    // Replaces the slot's cached catalogue (`<slot>_MoreApps.json`) whole.
    static bool SaveCatalogueCache(InHouse kind, std::string_view text);
    // CrossPromoDescriptor::Parse for this maker (AdIds.StoreID) and this game (AdIds.Package).
    static CrossPromoDescriptor ParseResponse(std::string_view json);
    Task<bool> downloadImage(int index);
    static bool IsFileReadable(const std::filesystem::path& filePath);
    // A picture file a slot of some kind downloads: `<kind>Image<id>.png` in the data folder.
    static bool IsPictureFile(const std::filesystem::path& file);
    static std::optional<Sprite> GetIconSprite(int Index);
    static std::optional<Sprite> GetAppIcon();
    // The Icon slot's picture of app `id`, when it was downloaded in this run.
    static std::optional<Sprite> GetIconSpriteFor(std::string_view id);
    // This game's own icon picture (set by the scene builder).
    static std::filesystem::path AppIconPath;
    static bool Inhouse_Diabled();
    static bool IsInstancesAvailable();
    // The app's store page (the store's web address, "/store/apps/details", "id").
    static std::string StorePageUrl(std::string_view id);
    // A package id fit for file names and store links: the reverse-domain form, at most 150 characters.
    static bool IsValidAppId(std::string_view id) { return CrossPromoDescriptor::IsValidAppId(id); }

    // Display operations.
    void ShowAd();
    // Traced as "hidden" (with `why`, when given) if it was on screen.
    void HideInhouseAd(std::string_view why = {});
    void ResetAd(double refreshSeconds);
    int GetSelectedIndex() const { return SelectedIndex; }
    int GetUniqueIndexForBanner(int count);
    int GetUniqueIndexForNative(int count);
    bool CanShowVideoAd() const;
    void OnVideoPrepared(VideoPlayer& vp);
    void HideBanner();
    void ShowBanner();
    void HideNativeBanner();
    void HideNativeOnClick();
    void HideLoadingNative();
    void InhouseAnalytics();
    std::function<void()> getBtnAction(const std::string& id);

    // The selected app while a show runs (empty between shows).
    const std::optional<AppItem>& selectedApp() const { return selected_; }
    bool showingVideo() const { return showingVideo_; }
    bool countdownRunning() const { return countdownTask_.IsRunning(); }
    bool refreshPending() const { return refreshTask_.IsRunning(); }
    // "TopBanner" and so on.
    std::string_view kindName() const { return EnumName(inHouse); }
    // This game's product name as the app-open slot shows it: 16 characters and "..." when longer.
    static std::string ShortProductName(std::string_view name);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    Task<void> ShowingTask();
    Task<void> CloseCountdown();
    // Ends a show of `app` with the Icon slot's picture of it (`icon`, when there is one).
    void Complete(const AppItem& app, const std::optional<Sprite>& icon);
    // The Icon slot's picture file of app `id`, when it was downloaded in this run; empty otherwise.
    static std::filesystem::path IconFileFor(std::string_view id);
    void KeepApps(const CrossPromoDescriptor& d);
    void StopVideo();
    void TraceEvent(std::string_view what, std::string_view app = {}, std::string_view why = {}) const;
    LevelsAdsHandler* levelHandler() const;
    void DeleteDownloads();
    // The window is drawn and a tap at its centre would reach it: nothing covers it.
    bool windowOnScreen() const;
    // A full-screen window still up when a new scene comes was opened for a screen that is gone.
    void OnSceneLoaded(const Scene& scene);

    TaskHandle showTask_, refreshTask_, countdownTask_, nativeHideTask_, downloadTask_;
    std::optional<AppItem> selected_;
    bool showingVideo_ = false;
    int showGeneration_ = 0; // a late "prepared" notice of an earlier show is ignored
    int shownInScene_ = 0;   // the active scene's handle at the last completed show
};

} // namespace hideout
