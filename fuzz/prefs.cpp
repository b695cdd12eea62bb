// The preference file as the store reads it at start: written to a file, loaded, read, saved.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        // Memory-backed where there is one: every run saves, and a save syncs to disk.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "hideout-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    Log::SetEnabled(false);
    const std::filesystem::path file = Folder() / "prefs.json";
    std::filesystem::remove(Folder() / "prefs.json.corrupt");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PlayerPrefs::ResetForTests();
    PlayerPrefs::Load(file);
    // The game's own keys, read the way its screens read them.
    for (const char* key : {"SoundStatus", "MusicStatus", "Volume", "Sound", "Quality", "PlayerSpawnIndex", "Show_Ads"}) {
        PlayerPrefs::GetInt(key, 1);
        PlayerPrefs::GetFloat(key, 0.5f);
        PlayerPrefs::GetString(key, "x");
    }
    // What was read is written back and must read again the same way.
    PlayerPrefs::SetInt("Quality", PlayerPrefs::GetInt("Quality", 2));
    if (!PlayerPrefs::Save()) std::abort();
    PlayerPrefs::Load(file);
    if (!PlayerPrefs::HasKey("Quality")) std::abort();
    return 0;
}
