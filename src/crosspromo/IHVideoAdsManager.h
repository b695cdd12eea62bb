#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/VelaSingleton.h"
#include "crosspromo/CrossPromoDescriptor.h"
#include "platform/core/Task.h"

namespace hideout {

class IHAdsManager;

// Fetches the video catalogue once the advertising configuration has loaded, downloads one video
// per app into the data folder, and starts the picture catalogues of the registered slots.
class IHVideoAdsManager : public VelaSingleton<IHVideoAdsManager> {
public:
    // One successful download: the app and its file.
    struct Video {
        AppItem app;
        std::filesystem::path file;
    };

    std::string DescriptorUrl;
    std::vector<AppItem> Apps;
    std::vector<std::filesystem::path> downloadedFiles;
    std::string parsedjson;
    std::optional<CrossPromoDescriptor> descriptor;
    IHAdsManager* registry = nullptr; // taken at initialisation, read only inside it

    void JsonLoaded() { Initialize(); }
    void Initialize();
    void FetchVideos();
    Task<void> DownloadJsonDescriptor();
    Task<void> HandleResponse(std::string responseJson);
    Task<bool> DownloadVideo(int index);

    // The videos the slots may play: only files downloaded and checked in this run, with their apps.
    const std::vector<Video>& videos() const { return videos_; }
    // "tempVideo{index}.mp4" in the data folder.
    static std::filesystem::path VideoPath(int index);
    // A file of that name.
    static bool IsVideoFile(const std::filesystem::path& file);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    std::vector<Video> videos_;
    TaskHandle downloadTask_;
};

} // namespace hideout
