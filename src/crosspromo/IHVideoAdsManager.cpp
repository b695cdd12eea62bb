/*
 * Waits for the advertising configuration, then downloads a catalogue of apps and, one after
 * another, the videos of the entries that pass its filter. JsonLoaded leads through Initialize to
 * FetchVideos, whose task runs DownloadJsonDescriptor, HandleResponse and DownloadVideo in turn.
 * Apps holds the accepted entries, while videos_ and downloadedFiles grow only when a download
 * succeeds. The files last for one run: OnApplicationQuit deletes them.
 */
#include "crosspromo/IHVideoAdsManager.h"

#include <algorithm>

#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "ads/config/VelaConfigLoader.h"
#include "crosspromo/CatalogueDownloads.h"
#include "crosspromo/CrossPromoController.h"
#include "crosspromo/IHAdsManager.h"
#include "crosspromo/TaskWithData.h"
#include "platform/core/DataFolder.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/media/MediaProbe.h"
#include "platform/net/ServiceSettings.h"
#include "platform/net/WebRequests.h"

namespace hideout {

namespace {
void TraceVideo(std::string_view what, std::string_view app, std::string_view why) {
    nlohmann::ordered_json f = {{"slot", "Video"}, {"what", what}};
    if (!app.empty()) f["app"] = app;
    if (!why.empty()) f["why"] = why;
    Trace::Emit("crosspromo", f);
}
} // namespace

std::filesystem::path IHVideoAdsManager::VideoPath(int index) {
    return DataFolder::Path() / ("tempVideo" + std::to_string(index) + ".mp4");
}

bool IHVideoAdsManager::IsVideoFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    constexpr std::string_view kStart = "tempVideo", kEnd = ".mp4";
    // Leaves 1 to 9 characters for the index, so names of 14 to 22 characters pass. Nine digits
    // give at most 999999999, which std::stoi can return in a 32-bit int without throwing.
    if (name.size() <= kStart.size() + kEnd.size() || name.size() > kStart.size() + kEnd.size() + 9 || !name.starts_with(kStart) ||
        !name.ends_with(kEnd))
        return false;
    const std::string_view index = std::string_view(name).substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    if (!std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // Rebuilding the path also rejects other folders and leading zeros: "tempVideo07.mp4" gives
    // index 7, whose own name is "tempVideo7.mp4".
    return file == VideoPath(std::stoi(std::string(index)));
}

void IHVideoAdsManager::OnEnable() {
    // An address that is already set wins over the one in the service settings.
    if (DescriptorUrl.empty()) DescriptorUrl = ServiceSettings::Current().videoDescriptorUrl;
    VelaConfigLoader::OnJsonLoaded.Subscribe(this, this, [this] { JsonLoaded(); });
}

void IHVideoAdsManager::OnDisable() { VelaConfigLoader::OnJsonLoaded.Unsubscribe(this, this); }

void IHVideoAdsManager::Initialize() {
    if (!IsInstance()) return;
    registry = IHAdsManager::Instance();
    if (registry) registry->EnsureListed();
    // Only an explicit No keeps the promotion; with another status the registry takes it down and
    // nothing is fetched.
    if (VelaAds::DisableInhouse != VelaAds::Status::No) {
        if (registry) registry->DestroyCrossPromo();
        return;
    }
    // Too little memory skips just the videos; the active slots below still fetch their own data.
    if (VelaAds::HasEnoughMemory()) FetchVideos();
    if (!registry) return;
    for (auto& slot : registry->promoControllers)
        if (slot && slot->gameObject()->activeInHierarchy()) slot->FetchInhouseData();
}

void IHVideoAdsManager::FetchVideos() {
    // Stopping the earlier task first keeps two chains from appending to Apps side by side.
    StopTask(downloadTask_);
    downloadTask_ = StartTask(DownloadJsonDescriptor());
}

Task<void> IHVideoAdsManager::DownloadJsonDescriptor() {
    WebResponse r = co_await CatalogueDownloads::Fetch(DescriptorUrl);
    if (!r.ok) {
        Log::Error("CrossPromo: WWW error: " + r.error);
        TraceVideo("refused", {}, "catalogue download failed");
        co_return;
    }
    Log::Info("CrossPromo: Descriptor downloaded");
    // Has to come before the move below, which may leave r.body empty.
    parsedjson = r.body;
    co_await HandleResponse(std::move(r.body));
}

Task<void> IHVideoAdsManager::HandleResponse(std::string responseJson) {
    CrossPromoDescriptor d = CrossPromoController::ParseResponse(responseJson);
    if (!d.valid) {
        Log::Error("CrossPromo: unreadable descriptor: " + d.error);
        TraceVideo("refused", {}, d.error);
        co_return;
    }
    descriptor = d;
    Trace::Emit("crosspromo", {{"slot", "Video"}, {"what", "catalogue"}, {"source", "download"}, {"apps", d.AppsCount}});
    // Apps keeps the entries of earlier fetches, so downloads start at its old size. With 3
    // entries kept and 2 added, indexes 3 and 4 are fetched and no earlier file name is used
    // again.
    const size_t first = Apps.size();
    AdIds::EnsureLoaded();
    // An entry needs both ids: a StoreID equal to this build's, and an Id other than this game's
    // own package, so the game does not promote itself.
    for (const AppItem& item : d.Items)
        if (item.StoreID && *item.StoreID == AdIds::StoreID && item.Id && *item.Id != AdIds::Package) Apps.push_back(item);
    for (size_t i = first; i < Apps.size(); ++i) {
        TaskWithData<bool> download;
        co_await download.Run(DownloadVideo(static_cast<int>(i)));
        // A failed video is logged and the loop goes on with the next one.
        if (!download.result.value_or(false)) Log::Error("CrossPromo: Failded to load Video");
    }
}

Task<bool> IHVideoAdsManager::DownloadVideo(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Apps.size()) co_return false;
    // A copy, because Apps may reallocate while the request is awaited and a reference would then
    // dangle.
    const AppItem app = Apps[static_cast<size_t>(index)];
    if (!app.IconUrl) co_return false;
    const std::filesystem::path path = VideoPath(index);
    if (!FileUtil::IsInside(DataFolder::Path(), path)) co_return false;
    WebRequestOptions options;
    options.maxBytes = WebRequestOptions::kVideoMaxBytes;
    options.totalTimeoutSeconds = 60.0;
    options.saveTo = path;
    options.check = &MediaProbe::HasVideoStream;
    WebResponse r = co_await WebRequests::Fetch(*app.IconUrl, options);
    if (!r.ok) {
        Log::Error(r.error);
        TraceVideo("refused", app.Id.value_or(""), r.error);
        co_return false;
    }
    downloadedFiles.push_back(path);
    // Positions here can differ from those in Apps: if the second of three downloads fails,
    // videos_[1] holds Apps[2].
    videos_.push_back({app, path});
    TraceVideo("cached", app.Id.value_or(""), "video");
    co_return true;
}

void IHVideoAdsManager::OnApplicationQuit() {
    const std::filesystem::path folder = DataFolder::Path();
    for (const auto& file : downloadedFiles)
        if (FileUtil::IsInside(folder, file)) FileUtil::RemoveFile(file);
    downloadedFiles.clear();
    videos_.clear();
}

void IHVideoAdsManager::OnDestroy() { VelaSingleton<IHVideoAdsManager>::OnDestroy(); }

} // namespace hideout
