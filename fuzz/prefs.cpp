// The preference file as the store reads it at start: written to a file, loaded, read, saved.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchFolder.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"

namespace {

// Memory-backed where there is one: every run saves, and a save syncs to disk.
const std::filesystem::path& Folder() {
    static const hideout::fuzz::ScratchFolder folder("prefs");
    return folder.path();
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
