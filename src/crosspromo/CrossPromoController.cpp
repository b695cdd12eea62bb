/*
 * Runs one promotion slot: it reads a catalogue of apps, fetches their pictures and shows one app
 * at a time as a picture or a video. Both the cache path and the download path fill Apps and can
 * end in ShowAd. ShowingTask then picks an app, Complete fills the window, and ResetAd times the
 * next ShowAd. Slots look at each other through IHAdsManager, to keep off the same index and to
 * share the icon slot's files. HideInhouseAd stops the tasks and advances showGeneration_, so that
 * late video callbacks do nothing.
 */
#include "crosspromo/CrossPromoController.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/banners/HideBannerHandler.h"
#include "ads/config/AdIds.h"
#include "ads/config/Utils.h"
#include "ads/config/VelaAds.h"
#include "crosspromo/CatalogueDownloads.h"
#include "crosspromo/IHAdsManager.h"
#include "crosspromo/IHVideoAdsManager.h"
#include "crosspromo/LevelsAdsHandler.h"
#include "crosspromo/PromoFacade.h"
#include "crosspromo/TaskWithData.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/media/VideoPlayer.h"
#include "platform/net/ServiceSettings.h"
#include "platform/net/WebRequests.h"
#include "platform/services/DeviceInfo.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace hideout {

using Utils = Vela::Core::Utils;

// Defined here with its reset, so that every user of it links it.
std::filesystem::path CrossPromoController::AppIconPath;

namespace {

// Each run's scene builder gives the icon again.
const bool registered = StaticReset::Register([] { CrossPromoController::AppIconPath.clear(); });

// Gives null for a missing component or an index past the last child, so the result can go
// straight to SetActive. The index must not be negative.
GameObject* ChildObject(Component* c, int index) {
    if (!c) return nullptr;
    Transform* t = c->transform();
    if (!t || index >= t->childCount()) return nullptr;
    return t->GetChild(index)->gameObject();
}

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// Keeps the item of this maker with an id other than this game's.
bool IsOurs(const AppItem& item) {
    // StoreID and Package are read directly below, so they have to be loaded first. An item
    // without a store id or without an app id is refused.
    AdIds::EnsureLoaded();
    return item.StoreID && *item.StoreID == AdIds::StoreID && item.Id && *item.Id != AdIds::Package;
}

} // namespace

// ---- catalogue ----

CrossPromoDescriptor CrossPromoController::ParseResponse(std::string_view text) {
    AdIds::EnsureLoaded();
    return CrossPromoDescriptor::Parse(text, AdIds::StoreID, AdIds::Package);
}

void CrossPromoController::Start() {
    if (PromoWindow) PromoWindow->SetActive(false);
    // With in-house promotion off, a slot that shows by itself removes its window and itself, and
    // no download begins. Slots shown by others stay, and ShowingTask turns them away later.
    if (ShowAdOnStart && Inhouse_Diabled()) {
        if (PromoWindow) Object::Destroy(PromoWindow.get());
        Object::Destroy(gameObject());
        return;
    }
    // An address already set on the slot wins over the one from the service settings.
    if (DescriptorUrl.empty()) DescriptorUrl = ServiceSettings::Current().CrossPromoDescriptorFor(kindName());
    // Without UseOldFile nothing is loaded here; the catalogue then waits for a call to
    // FetchInhouseData.
    if (UseOldFile) downloadTask_ = StartTask(HandleResponseFromOldFile());
}

void CrossPromoController::FetchInhouseData() { downloadTask_ = StartTask(DownloadJsonDescriptor()); }

Task<void> CrossPromoController::DownloadJsonDescriptor() {
    // Slots with the same address share one request, so a failure reaches each of them and asking
    // again does not start a new download.
    WebResponse r = co_await CatalogueDownloads::Fetch(DescriptorUrl);
    if (!r.ok) {
        if (LogOn) Log::Error("CrossPromo: WWW error: " + r.error);
        TraceEvent("refused", {}, "catalogue download failed");
        co_return;
    }
    if (LogOn) Log::Info("CrossPromo: Descriptor downloaded");
    // Copied before the next line moves the body away; the other order would keep an empty text.
    parsedjson = r.body;
    co_await HandleResponse(std::move(r.body));
}

// Appends the catalogue's apps without looking for their pictures, and does not clear Apps first.
// The cache path uses it; HandleResponse adds an app after its picture has arrived.
void CrossPromoController::KeepApps(const CrossPromoDescriptor& d) {
    for (const AppItem& item : d.Items)
        if (IsOurs(item)) Apps.push_back(item);
}

Task<void> CrossPromoController::HandleResponse(std::string responseJson) {
    CrossPromoDescriptor d = ParseResponse(responseJson);
    if (!d.valid) {
        // The cache stays as it was: only a text that reads as a catalogue replaces it.
        Log::Error("CrossPromo: unreadable descriptor: " + d.error);
        TraceEvent("refused", {}, d.error);
        co_return;
    }
    // Set before the loop below, because downloadImage finds its item in this member by index.
    descriptor = d;
    Trace::Emit("crosspromo", {{"slot", kindName()}, {"what", "catalogue"}, {"source", "download"}, {"apps", d.AppsCount}});
    for (const auto& drop : d.dropped) TraceEvent("refused", drop.id, drop.why);
    if (d.tooMany > 0)
        Trace::Emit("crosspromo", {{"slot", kindName()}, {"what", "refused"}, {"why", "too many apps"}, {"count", d.tooMany}});
    // These two kinds write a cache. When HandleResponseFromOldFile serves a LevelAd slot, it
    // reads the Icon cache instead of the slot's own.
    if (inHouse == InHouse::LevelAd || inHouse == InHouse::Icon) {
        if (SaveCatalogueCache(inHouse, responseJson)) TraceEvent("cached", {}, "descriptor");
    }
    // An empty catalogue ends here without ShowAd, yet it has already replaced the cache above.
    if (d.AppsCount <= 0) {
        co_await NextFrame();
        co_return;
    }
    for (int i = 0; i < d.AppsCount; ++i) {
        TaskWithData<bool> download;
        // Pictures are fetched one after another, so Apps keeps the catalogue's order. With three
        // apps and a failure on the second, Apps holds the first and the third.
        co_await download.Run(downloadImage(i));
        if (download.result.value_or(false)) {
            const AppItem& item = descriptor->Items[static_cast<size_t>(i)];
            if (IsOurs(item)) Apps.push_back(item);
        } else if (LogOn) {
            Log::Error("CrossPromo: Failded to load image");
        }
    }
    if (ShowAdOnStart) ShowAd();
}

bool CrossPromoController::SaveCatalogueCache(InHouse kind, std::string_view text) {
    return FileUtil::WriteFileAtomic(Utils::GetSettingsFilePath(kind), text);
}

Task<void> CrossPromoController::HandleResponseFromOldFile() {
    // A level slot starts from the icon slot's catalogue; other kinds read their own.
    const InHouse cacheKind = inHouse == InHouse::LevelAd ? InHouse::Icon : inHouse;
    std::optional<std::string> text;
    if (Utils::ConfigFileExists(cacheKind))
        text = FileUtil::ReadFile(Utils::GetSettingsFilePath(cacheKind), WebRequestOptions::kJsonMaxBytes);
    // Stays invalid when no text could be read, so a missing file and an unreadable one take the
    // same way to the download below.
    CrossPromoDescriptor d;
    if (text) d = ParseResponse(*text);
    if (!d.valid) {
        // A missing or corrupt cache: the download stands in.
        if (text) TraceEvent("refused", {}, "corrupt cache");
        downloadTask_ = StartTask(DownloadJsonDescriptor());
        co_return;
    }
    descriptor = d;
    Trace::Emit("crosspromo", {{"slot", kindName()}, {"what", "catalogue"}, {"source", "cache"}, {"apps", d.AppsCount}});
    if (d.AppsCount <= 0) co_return;
    // Here the apps are listed before their pictures are known to exist. An app whose picture
    // cannot be fetched therefore stays in Apps, and ShowingTask leaves it when its sprite turns
    // out missing.
    KeepApps(d);
    // The pictures went with the run that fetched them: fetch those not on disk, one after another.
    for (int i = 0; i < d.AppsCount; ++i) {
        // A picture already on disk is not added to downloadedFiles, which lists what this slot
        // itself has fetched.
        if (Utils::FileExists(Utils::GetImagePath(inHouse, d.Items[static_cast<size_t>(i)].Id.value_or("")))) continue;
        TaskWithData<bool> download;
        co_await download.Run(downloadImage(i));
        if (!download.result.value_or(false) && LogOn) Log::Error("CrossPromo: Failded to load image");
    }
    if (ShowAdOnStart) ShowAd();
}

// Fetches one app's picture to its file and reports whether it got there. A bad index, an id that
// gives no path, a missing address and a failed request all give false, and the callers go on with
// the next app.
Task<bool> CrossPromoController::downloadImage(int index) {
    if (!descriptor || index < 0 || index >= static_cast<int>(descriptor->Items.size())) co_return false;
    // A copy, since descriptor can be replaced while the request is awaited.
    const AppItem item = descriptor->Items[static_cast<size_t>(index)];
    const std::filesystem::path path = Utils::GetImagePath(inHouse, item.Id.value_or(""));
    // The uses of *item.Id further down rely on this test: a missing Id is passed as an empty one,
    // and GetImagePath has to answer that with an empty path.
    if (path.empty() || !item.IconUrl) {
        TraceEvent("refused", {}, "bad Id");
        co_return false;
    }
    WebRequestOptions options;
    options.maxBytes = WebRequestOptions::kPictureMaxBytes;
    options.saveTo = path;
    // The request gets the picture test along with the size limit, so both are set before it
    // starts.
    options.check = &Utils::IsPicture;
    WebResponse r = co_await WebRequests::Fetch(*item.IconUrl, options);
    if (!r.ok) {
        if (LogOn) Log::Error("CrossPromo: WWW error: " + r.error);
        TraceEvent("refused", *item.Id, r.error);
        co_return false;
    }
    // From here on the file belongs to this slot, and DeleteDownloads removes it at quit or when
    // the slot is destroyed.
    downloadedFiles.push_back(path);
    TraceEvent("cached", *item.Id, "picture");
    co_return true;
}

// Tells whether a path is one that this code would give to a promotion picture. It takes the kind
// and the id out of the file name, builds the path again from them and compares the two, so a
// fitting name in another folder is refused.
bool CrossPromoController::IsPictureFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    constexpr std::string_view kEnd = ".png";
    // Relies on the kinds being numbered from 0 without gaps and on LevelAd being the last; a kind
    // added after it would not be recognised.
    for (int k = 0; k <= static_cast<int>(InHouse::LevelAd); ++k) {
        const std::string_view kind = EnumName(static_cast<InHouse>(k));
        const std::string start = std::string(kind) + "Image";
        // The length test leaves at least one character for the id and keeps the subtraction below
        // from wrapping. A start of 9 characters and the ending of 4 need a name of 14 or more.
        if (name.size() <= start.size() + kEnd.size() || !name.starts_with(start) || !name.ends_with(kEnd)) continue;
        const std::string_view id = std::string_view(name).substr(start.size(), name.size() - start.size() - kEnd.size());
        if (Utils::ImagePath(kind, id) == file) return true;
    }
    return false;
}

// Finds out by opening the file. An exception on the way counts as not readable, so ShowingTask
// can call it without a handler of its own.
bool CrossPromoController::IsFileReadable(const std::filesystem::path& filePath) {
    try {
        std::ifstream in(filePath, std::ios::binary);
        return in.is_open() && in.good();
    } catch (...) { return false; }
}

// Index counts the icon slot's downloaded files in the order they arrived, not the catalogue's
// entries. If the second of three pictures failed, index 1 gives the third app's icon.
// GetIconSpriteFor looks up by id instead.
std::optional<Sprite> CrossPromoController::GetIconSprite(int Index) {
    IHAdsManager* m = IHAdsManager::Instance();
    if (Index < 0 || !m || !m->Icon) return std::nullopt;
    const auto& files = m->Icon->downloadedFiles;
    if (static_cast<size_t>(Index) >= files.size() || files[static_cast<size_t>(Index)].empty()) return std::nullopt;
    return Utils::GetSprite(files[static_cast<size_t>(Index)]);
}

std::optional<Sprite> CrossPromoController::GetAppIcon() {
    const std::filesystem::path icon = AppIconPath;
    // An icon path that was not set ends in the same error and empty result as a file that does
    // not load.
    auto tex = icon.empty() ? nullptr : Utils::LoadPNG(icon);
    if (!tex) {
        Log::Error("Icon not found at path: " + icon.string());
        return std::nullopt;
    }
    Sprite s = Sprite::FromTexture(std::move(tex), "icon");
    s.pivot = Vector2(0.5f, 0.5f);
    return s;
}

// Without the facade this is false. A status that is neither Yes nor No would still let pictures
// through, while CanShowVideoAd asks for No.
bool CrossPromoController::Inhouse_Diabled() {
    return PromoFacade::Current().Exists() && VelaAds::DisableInhouse == VelaAds::Status::Yes;
}

bool CrossPromoController::IsInstancesAvailable() {
    return PromoFacade::Current().Exists() && IHAdsManager::Instance() != nullptr;
}

// Slashes at the end of the base are dropped first, so the address has one before the path whether
// the setting ends in none or several. The id is added unchanged; getBtnAction checks it
// beforehand.
std::string CrossPromoController::StorePageUrl(std::string_view id) {
    std::string base = ServiceSettings::Current().storeWebUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/store/apps/details?id=" + std::string(id);
}

// Removes files inside the data folder and skips other paths. The list is emptied afterwards, so
// the call from OnDestroy finds nothing left after the one at quit.
void CrossPromoController::DeleteDownloads() {
    const std::filesystem::path folder = DataFolder::Path();
    for (const auto& file : downloadedFiles)
        if (FileUtil::IsInside(folder, file) && Utils::FileExists(file)) FileUtil::RemoveFile(file);
    downloadedFiles.clear();
}

void CrossPromoController::OnApplicationQuit() { DeleteDownloads(); }

void CrossPromoController::TraceEvent(std::string_view what, std::string_view app, std::string_view why) const {
    nlohmann::ordered_json f = {{"slot", kindName()}, {"what", what}};
    if (!app.empty()) f["app"] = app;
    if (!why.empty()) f["why"] = why;
    Trace::Emit("crosspromo", f);
}

// ---- display ----

LevelsAdsHandler* CrossPromoController::levelHandler() const { return GetComponent<LevelsAdsHandler>(); }

// Cuts a name after 16 characters and adds three dots. A name of 16 letters comes back whole; one
// of 17 gives its first 16 and the dots, 19 in all.
std::string CrossPromoController::ShortProductName(std::string_view name) {
    // Characters, not bytes: a name is cut between UTF-8 sequences.
    size_t chars = 0, cut = name.size();
    for (size_t i = 0; i < name.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are not counted and
        // cannot become the cut.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        if (chars == 16) {
            cut = i;
            break;
        }
        ++chars;
    }
    if (cut >= name.size()) return std::string(name);
    return std::string(name.substr(0, cut)) + "...";
}

bool CrossPromoController::CanShowVideoAd() const {
    if (VelaAds::DisableInhouse != VelaAds::Status::No) return false;
    const IHVideoAdsManager* v = IHVideoAdsManager::Instance();
    if (!v || v->Apps.empty() || v->videos().empty()) return false;
    // A level slot leaves the decision to its LevelsAdsHandler when it has one.
    if (inHouse == InHouse::LevelAd)
        if (const LevelsAdsHandler* h = levelHandler()) return h->CanUseVideo();
    return true;
}

void CrossPromoController::ShowAd() {
    // A show can still be waiting for pictures or for another slot; it is stopped so that two
    // shows do not fill the window in turn.
    StopTask(showTask_);
    showTask_ = StartTask(ShowingTask());
}

int CrossPromoController::GetUniqueIndexForBanner(int count) {
    // Takes index 1 when the first banner stands at 0, otherwise 0. The remainder covers a list of
    // one, where 1 % 1 gives 0 again; count must not be zero.
    IHAdsManager* m = IHAdsManager::Instance();
    const int index = m && m->InHouseBannerOne && m->InHouseBannerOne->SelectedIndex == 0 ? 1 % count : 0;
    Log::Info("Index changed to avoid first banner: " + std::to_string(index));
    return index;
}

int CrossPromoController::GetUniqueIndexForNative(int count) {
    // The same choice as for the banner, made against the loading native slot.
    IHAdsManager* m = IHAdsManager::Instance();
    const int index = m && m->LoadingNative && m->LoadingNative->SelectedIndex == 0 ? 1 % count : 0;
    Log::Info("Index changed to avoid first banner: " + std::to_string(index));
    return index;
}

// Chooses the next app and puts it on screen, in three stages: pick an index, wait for the decoded
// pictures, then fill the window. After each wait the lists or the video manager may be different,
// so what is needed from them is checked again or held as a copy.
Task<void> CrossPromoController::ShowingTask() {
    if (!IsInstancesAvailable() || PromoFacade::Current().NoAdsPurchased() || Inhouse_Diabled()) co_return;
    IHAdsManager* m = IHAdsManager::Instance();
    // A native slot does not start while one of the two full-screen slots is showing.
    if (inHouse == InHouse::Native && ((m->InHouseAd && m->InHouseAd->IsShowing) || (m->AppOpen && m->AppOpen->IsShowing)))
        co_return;
    selected_.reset();
    const bool useVideo = CanShowVideoAd();
    const IHVideoAdsManager* videos = IHVideoAdsManager::Instance();
    // The index runs over the videos or over Apps, depending on useVideo, and both lists can
    // differ in length.
    const int count = useVideo ? static_cast<int>(videos->videos().size()) : static_cast<int>(Apps.size());
    if (count <= 0) co_return;
    if (inHouse == InHouse::LevelAd) {
        const LevelsAdsHandler* h = levelHandler();
        // A level slot does not rotate; its handler names the index. A value outside the list is
        // caught by the range test further down.
        SelectedIndex = h ? h->InhouseIndex : 0;
    } else if (LastIndex < 0) {
        SelectedIndex = 0;
    } else {
        // Wraps round at the end: with three apps, index 2 is followed by 0.
        SelectedIndex = (SelectedIndex + 1) % count;
    }
    if (inHouse == InHouse::SecondBanner && m->InHouseBannerOne && m->InHouseBannerOne->PromoWindow &&
        m->InHouseBannerOne->PromoWindow->activeInHierarchy() && count >= 2) {
        // The first banner may be choosing its app at the same moment, so its index is read after
        // a short wait. The result replaces the rotation above, so this slot shows index 0 or 1 in
        // that case.
        co_await WaitSeconds(kShortWait);
        SelectedIndex = GetUniqueIndexForBanner(count);
    }
    if (GAString == "Native" && m->LoadingNative && m->LoadingNative->IsShowing) {
        co_await WaitSeconds(kShortWait);
        SelectedIndex = GetUniqueIndexForNative(count);
    }
    // The lists may have changed during the waits: an index outside them ends the show.
    const int now = useVideo ? static_cast<int>(videos && IHVideoAdsManager::Instance() ? videos->videos().size() : 0)
                             : static_cast<int>(Apps.size());
    if (SelectedIndex < 0 || SelectedIndex >= now) co_return;

    // The show's pictures, the app's and its icon, are decoded off the frame before anything on
    // screen changes.
    const AppItem chosen = useVideo ? videos->videos()[static_cast<size_t>(SelectedIndex)].app : Apps[static_cast<size_t>(SelectedIndex)];
    // Taken from the copy in chosen, which stays whole if Apps changes during the decoding.
    const std::string chosenId = chosen.Id.value_or("");
    // A video show has no picture to load. The wait below then counts on an empty request
    // reporting that it is done.
    const PictureRequest picture = useVideo ? PictureRequest() : Utils::RequestPromoPicture(inHouse, chosenId);
    const PictureRequest iconPicture = Utils::RequestPicture(IconFileFor(chosenId));
    WaitUntil decoded([picture, iconPicture] { return picture.isDone() && iconPicture.isDone(); });
    co_await decoded;
    const std::optional<Sprite> icon = Utils::SpriteOf(iconPicture);

    if (useVideo) {
        // Asked for again, because the manager or its list may have gone during the decoding.
        const IHVideoAdsManager* live = IHVideoAdsManager::Instance();
        if (!live || SelectedIndex >= static_cast<int>(live->videos().size())) co_return;
        // Noted before the player and the file are checked, so the next ShowAd moves on even if
        // this video cannot be shown.
        LastIndex = SelectedIndex;
        const IHVideoAdsManager::Video video = live->videos()[static_cast<size_t>(SelectedIndex)];
        GameObject* videoObject = ChildObject(PromoImage.get(), 0);
        m_VideoPlayer = videoObject ? videoObject->GetComponent<VideoPlayer>() : nullptr;
        if (!m_VideoPlayer || !IsFileReadable(video.file)) co_return;
        selected_ = video.app;
        showingVideo_ = true;
        videoObject->SetActive(true);
        Image* raw = videoObject->GetComponent<Image>();
        if (inHouse == InHouse::LevelAd) {
            // The level slot makes one 512 by 512 texture at its first video and uses it again for
            // later ones, until OnDestroy lets it go.
            if (!renderTexture) {
                renderTexture = std::make_shared<Texture2D>(512, 512);
                renderTexture->name = "LevelAdVideo";
            }
            m_VideoPlayer->targetTexture = renderTexture;
            if (raw) raw->sprite = std::make_shared<Sprite>(Sprite::FromTexture(renderTexture));
        } else {
            // A new texture at the next video's size; the last one goes with its last user.
            m_VideoPlayer->targetTexture.reset();
            if (raw) raw->sprite.reset();
        }
        m_VideoPlayer->url = video.file.string();
        if (PromoWindow) PromoWindow->SetActive(true);
        m_VideoPlayer->Stop();
        // Each video show gets its own number, and both callbacks compare theirs with the current
        // one. If show 4 is hidden while it prepares, the number becomes 5 and the late callback
        // of show 4 returns at once.
        const int generation = ++showGeneration_;
        Ref<CrossPromoController> self(this);
        m_VideoPlayer->prepareCompleted = [self, generation](VideoPlayer& vp) {
            if (!self || self->showGeneration_ != generation) return; // hidden or replaced meanwhile
            self->OnVideoPrepared(vp);
        };
        // A file that passed its checks and still does not play: the next app after RefreshTime,
        // as for a missing picture.
        m_VideoPlayer->errorReceived = [self, generation](VideoPlayer&, const std::string&) {
            if (self && self->showGeneration_ == generation) self->ResetAd(self->RefreshTime);
        };
        // Called after both callbacks are set, so an answer that comes at once is not lost.
        m_VideoPlayer->Prepare();
        if (inHouse == InHouse::TopBanner || inHouse == InHouse::SecondBanner || inHouse == InHouse::Native) {
            // The earlier picture is taken out so that it does not stay behind the video.
            if (PromoImage) PromoImage->sprite.reset();
            if (inHouse == InHouse::SecondBanner)
                Tweens::Restart(kTweenBannerTwo);
            else if (inHouse == InHouse::TopBanner)
                Tweens::Restart(kTweenBannerOne);
        }
        // Does not wait for the video to be prepared: the slot counts as showing from here, and
        // the refresh is timed later by OnVideoPrepared or by the error callback.
        Complete(video.app, icon);
        co_return;
    }

    LastIndex = SelectedIndex;
    // Set before the picture is looked at. If the picture is missing, the show ends below and this
    // timer brings the next app.
    ResetAd(RefreshTime);
    showingVideo_ = false;
    if (GAString != "Banner") {
        StopVideo();
        SetActive(ChildObject(PromoImage.get(), 0), false);
    }
    const AppItem app = chosen;
    selected_ = app;
    if (!PromoImage) co_return;
    const std::optional<Sprite> promo = Utils::SpriteOf(picture);
    PromoImage->sprite = promo ? std::make_shared<Sprite>(*promo) : nullptr;
    // Without a picture Complete is not reached, so the window, the title and the button keep
    // their former state.
    if (!PromoImage->sprite) co_return;
    Complete(app, icon);
}

// Gives the icon's path if the icon slot lists it among its downloads, otherwise an empty path.
// ShowingTask passes the result straight to RequestPicture, so an app without an icon is shown all
// the same.
std::filesystem::path CrossPromoController::IconFileFor(std::string_view id) {
    IHAdsManager* m = IHAdsManager::Instance();
    if (!m || !m->Icon || id.empty()) return {};
    const std::filesystem::path want = Utils::GetImagePath(InHouse::Icon, id);
    if (want.empty()) return {};
    for (const auto& file : m->Icon->downloadedFiles)
        if (file == want) return file;
    return {};
}

std::optional<Sprite> CrossPromoController::GetIconSpriteFor(std::string_view id) {
    const std::filesystem::path file = IconFileFor(id);
    if (file.empty()) return std::nullopt;
    return Utils::GetSprite(file);
}

// The last step of a picture show and of a video show: sets the button, the texts and icons that
// fit the slot's kind, then the window and the showing state. It runs once for each show, so
// whatever it subscribes or starts has to replace what the previous show left.
void CrossPromoController::Complete(const AppItem& app, const std::optional<Sprite>& icon) {
    const std::string id = app.Id.value_or("");
    const std::string title = app.AppTitle.value_or("");
    btnACtion = getBtnAction(id);
    if (PlayBtn) {
        // Removes the handler of the previous show first; otherwise one tap would open the store
        // page once for every show so far.
        PlayBtn->onClick.Unsubscribe(this, this);
        Ref<CrossPromoController> self(this);
        PlayBtn->onClick.Subscribe(this, this, [self] {
            if (!self) return;
            if (self->btnACtion) self->btnACtion();
            // The action runs code outside this class that may destroy the slot, so the handle is
            // tested again after each call.
            if (!self) return;
            self->HideNativeOnClick();
            if (self) self->InhouseAnalytics();
        });
    }
    // An icon without a picture is not drawn at all (an empty image would be a white square).
    auto setIcon = [](Ref<Image>& image, std::optional<Sprite> s) {
        if (!image) return;
        image->sprite = s ? std::make_shared<Sprite>(std::move(*s)) : nullptr;
        image->SetEnabled(static_cast<bool>(image->sprite));
    };
    // The full-screen kinds clear the native placements away when they appear. HideInhouseAd asks
    // for them back if natives may still show.
    auto hideNatives = [this] {
        IHAdsManager* m = IHAdsManager::Instance();
        if ((m && m->Native && m->Native->IsShowing) || PromoFacade::Current().CanShowNativeAd())
            PromoFacade::Current().HideNativeBanner();
        HideLoadingNative();
    };
    if (inHouse == InHouse::AppOpen) {
        AdIds::EnsureLoaded();
        // The game's own name and icon go here, while AppOpenAppName and its icon belong to the
        // promoted app.
        if (AppName) AppName->SetText(ShortProductName(AdIds::AppName));
        if (AppOpenAppName) AppOpenAppName->SetText(title);
        setIcon(AppIcon, GetAppIcon());
        Tweens::Restart(kTweenAppOpenIcon);
        setIcon(AppOpenAppIcon, icon);
        if (PromoImage)
            if (auto* fitter = PromoImage->gameObject()->GetComponent<AspectRatioFitter>())
                fitter->aspectRatio = VelaAds::IsTablet() ? 1.0f : 1.8f;
        hideNatives();
    } else if (inHouse == InHouse::InhouseAd) {
        if (AppOpenAppName) AppOpenAppName->SetText(title);
        Tweens::Restart(kTweenInhouseIcon);
        setIcon(AppOpenAppIcon, icon);
        // The title bar (the title's grandparent) is for videos; a picture carries its own.
        if (AppOpenAppName) {
            Transform* parent = AppOpenAppName->transform()->parent();
            if (parent && parent->parent()) parent->parent()->gameObject()->SetActive(CanShowVideoAd());
        }
        hideNatives();
    } else if (inHouse != InHouse::LevelAd) {
        // Banners and natives name the app beside its icon, for a picture as for a video.
        if (AppOpenAppName) AppOpenAppName->SetText(title);
        setIcon(AppOpenAppIcon, icon);
        // The hide button appears on the two banners once the BannerTutorial preference is set to
        // something other than 0, unless the ads percentage is P55.
        if ((inHouse == InHouse::TopBanner || inHouse == InHouse::SecondBanner) && HideBannerBtn)
            HideBannerBtn->SetActive(VelaAds::AdsPercentage != VelaAds::Percentage::P55 &&
                                     PlayerPrefs::GetInt(VelaAds::Keys::BannerTutorial, 0) != 0);
    }
    if (PromoWindow) PromoWindow->SetActive(true);
    IsShowing = true;
    // Remembered so that OnSceneLoaded can tell a new scene from the one this show began in.
    shownInScene_ = SceneManager::GetActiveScene().handle;
    TraceEvent("shown", id, showingVideo_ ? "video" : "picture");
    if (inHouse == InHouse::InhouseAd) {
        StopTask(countdownTask_);
        countdownTask_ = StartTask(CloseCountdown());
    }
}

// An active window can still be covered, so the UI system is asked whether its centre can be
// reached. The targets are prepared first, because that answer is worked out from them.
bool CrossPromoController::windowOnScreen() const {
    UiSystem* ui = UiSystem::Current();
    if (!ui || !PromoWindow || !PromoWindow->activeInHierarchy()) return false;
    ui->PrepareTargets();
    return ui->ReachableCentre(PromoWindow.get()).has_value();
}

// Closes a full-screen placement when a scene other than its own loads. Banners, natives and level
// slots are left alone.
void CrossPromoController::OnSceneLoaded(const Scene& scene) {
    if (inHouse != InHouse::InhouseAd && inHouse != InHouse::AppOpen) return;
    if (!IsShowing || shownInScene_ == scene.handle) return;
    HideInhouseAd("scene_change");
}

// Holds the close button back while a count runs from 5 to 0. Measured from the moment the window
// is seen, the ring starts at 1 s, the 4 appears at 2 s, the cross at 7 s, and the button works
// from 7.5 s.
Task<void> CrossPromoController::CloseCountdown() {
    if (!OkBtn) co_return;
    OkBtn->SetInteractable(false);
    // Handles: the parts are looked at again after every wait.
    Ref<GameObject> ringObject = ChildObject(OkBtn.get(), 0);
    Ref<GameObject> cross = ChildObject(OkBtn.get(), 1);
    Ref<GameObject> textObject = ChildObject(OkBtn.get(), 2);
    Ref<Image> ring = ringObject ? ringObject->GetComponent<Image>() : nullptr;
    Ref<Text> text = textObject ? textObject->GetComponent<Text>() : nullptr;
    if (ring) ring->fillAmount = 0.0f;
    SetActive(ringObject.get(), true);
    SetActive(cross.get(), false);
    if (text) text->SetText("5");
    SetActive(textObject.get(), true);
    // The count starts when the player can see it, not under a loading screen.
    WaitUntil seen([this] { return windowOnScreen(); });
    co_await seen;
    // Deadlines from the start, so that a late frame does not push the later steps back.
    const double start = Time::unscaledTimeAsDouble();
    // Gives the time left until a moment counted from start. If a step ends 0.2 s late, the next
    // wait is 0.2 s shorter and the schedule holds.
    auto until = [start](double at) { return WaitRealSeconds(start + at - Time::unscaledTimeAsDouble()); };
    co_await until(1.0);
    // The ring fills from where it stands to full in 5 s of real time beside the count.
    if (ring) DOFillAmount(ring.get(), 1.0f, 5.0f).SetEase(Ease::Linear).SetUpdate(true);
    int counter = 5;
    if (text) text->SetText("5");
    co_await until(2.0);
    for (--counter; counter >= 0; --counter) {
        if (text) text->SetText(std::to_string(counter));
        // Each number stays for one second: 4 until 3 s, 3 until 4 s, and 0 until 7 s.
        co_await until(7.0 - counter);
    }
    SetActive(cross.get(), true);
    SetActive(textObject.get(), false);
    SetActive(ringObject.get(), false);
    co_await until(7.5);
    if (OkBtn) OkBtn->SetInteractable(true);
    // The end of the count runs the action itself, the same one a tap on PlayBtn runs. It is empty
    // for an app whose id was not valid.
    if (btnACtion) btnACtion();
}

void CrossPromoController::StopVideo() {
    if (m_VideoPlayer) m_VideoPlayer->Stop();
}

void CrossPromoController::HideInhouseAd(std::string_view why) {
    // What the player saw: a placement on screen that goes away says so.
    if (IsShowing) TraceEvent("hidden", {}, why);
    // The refresh and the pending show are stopped along with the countdown, or either could bring
    // the slot back after it was hidden.
    StopTask(refreshTask_);
    StopTask(showTask_);
    StopTask(countdownTask_);
    // The ring is filled by a tween of its own, which does not end with the countdown task.
    if (GameObject* ring = ChildObject(OkBtn.get(), 0)) Tweens::Kill(ring->GetComponent<Image>());
    // Makes the callbacks of a video that is still preparing return without starting it.
    ++showGeneration_;
    if (PromoWindow) PromoWindow->SetActive(false);
    // Cleared before the natives are asked back below, because ShowingTask keeps a native slot
    // away while a full-screen slot says it is showing.
    IsShowing = false;
    StopVideo();
    showingVideo_ = false;
    if ((inHouse == InHouse::InhouseAd || inHouse == InHouse::AppOpen) && PromoFacade::Current().CanShowNativeAd())
        PromoFacade::Current().ShowInHouseNativeAd();
}

// Starts the timer for the next show, replacing one that still runs, so the latest call decides.
// The InhouseAd slot does not rotate, and a level slot keeps its app once it is showing.
void CrossPromoController::ResetAd(double refreshSeconds) {
    if (inHouse == InHouse::InhouseAd) return;
    if (inHouse == InHouse::LevelAd && IsShowing) return;
    // A video may report a length of 0 or one that is not a number. RefreshTime is used then, and
    // 5 seconds if that is no better, so the slot does not start a new show without pause.
    if (!std::isfinite(refreshSeconds) || refreshSeconds <= 0) refreshSeconds = RefreshTime;
    if (!std::isfinite(refreshSeconds) || refreshSeconds <= 0) refreshSeconds = 5.0;
    StopTask(refreshTask_);
    Ref<CrossPromoController> self(this);
    refreshTask_ = StartTask([self, refreshSeconds]() -> Task<void> {
        co_await WaitRealSeconds(refreshSeconds);
        if (self) self->ShowAd();
    });
}

void CrossPromoController::OnVideoPrepared(VideoPlayer& vp) {
    // The next show is due after the length of the video, counted from now.
    ResetAd(vp.length());
    // Slots other than LevelAd gave up their texture before preparing, so the image is joined to
    // the player's texture here, where one is present.
    if (PromoImage)
        if (GameObject* videoObject = ChildObject(PromoImage.get(), 0))
            if (Image* raw = videoObject->GetComponent<Image>(); raw && vp.targetTexture)
                raw->sprite = std::make_shared<Sprite>(Sprite::FromTexture(vp.targetTexture));
    vp.Play();
}

void CrossPromoController::HideBanner() {
    if (HideBannerBtn) HideBannerBtn->SetActive(false);
    // The banner-hide flow takes the in-house banner away; without it the slot hides itself.
    if (HideBannerHandler* handler = HideBannerHandler::Instance())
        handler->HideInhouseBanner(inHouse == InHouse::TopBanner);
    else
        HideInhouseAd();
}

void CrossPromoController::ShowBanner() { PromoFacade::Current().ShowBanner(); }

// Repeats the hide call every quarter of a second for two seconds, about eight times, so a native
// banner that appears in that time is hidden too. A new call restarts the two seconds.
void CrossPromoController::HideNativeBanner() {
    StopTask(nativeHideTask_);
    nativeHideTask_ = StartTask([]() -> Task<void> {
        const double start = Time::unscaledTimeAsDouble();
        while (Time::unscaledTimeAsDouble() - start < 2.0) {
            PromoFacade::Current().HideNativeBanner();
            co_await WaitRealSeconds(0.25);
        }
    });
}

void CrossPromoController::HideNativeOnClick() {
    if (inHouse != InHouse::Native) return;
    if (GAString == "Native") {
        // The permission is withdrawn along with the banner; otherwise HideInhouseAd of a
        // full-screen slot would ask for the native again.
        PromoFacade::Current().SetCanShowNativeAd(false);
        PromoFacade::Current().HideNativeBanner();
    } else if (GAString == "LoadingNative") {
        if (IHAdsManager* m = IHAdsManager::Instance()) m->ManageLoadingNative(false);
    }
}

void CrossPromoController::HideLoadingNative() {
    IHAdsManager* m = IHAdsManager::Instance();
    if (m && m->LoadingNative && m->LoadingNative->IsShowing) m->ManageLoadingNative(false);
}

void CrossPromoController::InhouseAnalytics() {
    // Goes by what plays at the moment of the tap, so a tap before the video has started is
    // counted as one on an image.
    const bool video = m_VideoPlayer && m_VideoPlayer->isPlaying();
    AdsManager::Analytics(std::string(video ? "Video " : "Image ") + std::string(kindName()) + " Inhouse Clicked");
    TraceEvent("clicked", selected_ ? selected_->Id.value_or("") : std::string(), video ? "video" : "picture");
}

std::function<void()> CrossPromoController::getBtnAction(const std::string& id) {
    // An id that fails the check gives an empty function, which is why the callers test btnACtion
    // before they call it.
    if (!IsValidAppId(id)) return {};
    const std::string url = StorePageUrl(id);
    // Holds the address by value and not the slot, so it still works if the slot goes away during
    // the call.
    return [url] { PromoFacade::Current().OpenLink(url); };
}

void CrossPromoController::OnEnable() { SceneManager::sceneLoaded().Subscribe(this, &CrossPromoController::OnSceneLoaded); }

void CrossPromoController::OnDisable() {
    // The engine may be gone already when the slot is disabled during shutdown, hence the lookup
    // that can give null.
    if (Engine* e = Engine::TryCurrent()) e->sceneLoaded.Unsubscribe(this, &CrossPromoController::OnSceneLoaded);
    StopVideo();
}

void CrossPromoController::OnDestroy() {
    StopVideo();
    renderTexture.reset();
    // A slot that goes with its scene takes its pictures along, as at quit.
    DeleteDownloads();
}

} // namespace hideout
