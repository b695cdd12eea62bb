// Saves the game's files over and over, for scripts/crash-test to kill with SIGKILL at random
// moments, and checks afterwards that each file holds one whole version.
//   crash_saver save DIR N [COUNT]  saves version N, N+1, N+2... of every file until killed (or
//                           COUNT versions)
//   crash_saver check DIR   prints "<file> <version>" for each file (0: not written yet), or
//                           "DAMAGED <file>: <why>" and exits 1; also fails on a temporary file
//                           left after the start has swept the folder, and prints how many
//                           analytics lines a kill cut short (the next append must drop such a
//                           line: checked on a copy, with its last line cut when the kill left none)
// Each kind of file the game writes is one Saver below; add new ones there.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/config/Utils.h"
#include "colorpicker/configuration/ColorPickerData.h"
#include "colorpicker/configuration/SerializationManager.h"
#include "colorpicker/configuration/StateEncoding.h"
#include "crosspromo/CrossPromoController.h"
#include "crosspromo/CrossPromoDescriptor.h"
#include "crosspromo/InHouse.h"
#include "platform/core/DataFolder.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/input/InputSystem.h"
#include "platform/runner/InputRecorder.h"
#include "platform/runner/InputScript.h"
#include "platform/services/AnalyticsLog.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;
constexpr const char* kReference = "00112233445566778899aabbccddeeff";

// Large enough that a write takes a while, different for every version.
std::string Filler(long version) {
    return std::string(48 * 1024, static_cast<char>('a' + version % 26)) + std::to_string(version);
}

// Recordings are written as they go, not replaced whole: each run writes its own, named after the
// run's first version, and removes the older ones once it has begun.
constexpr int kMovesPerFrame = 120; // a busy frame: more lines than one write buffer holds

fs::path RecordingFolder() { return DataFolder::Path() / "recordings"; }

// The newest run's recording and that run's first version; nullopt before any run made one.
std::optional<std::pair<fs::path, long>> NewestRecording() {
    std::optional<std::pair<fs::path, long>> newest;
    std::error_code ec;
    for (fs::directory_iterator it(RecordingFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().stem().string();
        if (name.rfind("run-", 0) != 0) continue;
        const long first = std::atol(name.c_str() + 4);
        if (!newest || first > newest->second) newest = {it->path(), first};
    }
    return newest;
}

bool SaveRecordingFrame(long v) {
    static InputRecorder recorder;
    if (!recorder.isOpen()) {
        std::error_code ec;
        fs::create_directories(RecordingFolder(), ec);
        const fs::path file = RecordingFolder() / ("run-" + std::to_string(v) + ".jsonl");
        if (!recorder.Open(file)) return false;
        for (fs::directory_iterator it(RecordingFolder(), ec), end; !ec && it != end; it.increment(ec))
            if (it->path() != file) fs::remove(it->path(), ec);
        recorder.Begin(static_cast<uint64_t>(v), "House", 1280, 720);
    }
    for (int i = 0; i < kMovesPerFrame; ++i)
        recorder.Observe(
            InputSystem::RawEvent(InputSystem::Kind::MouseMove, 0, Vector2(static_cast<float>(v % 1000), static_cast<float>(i))));
    recorder.Frame(static_cast<double>(v), 1.0);
    return recorder.error().empty();
}

// The last frame the newest recording holds whole (the run's first version less one before its
// first frame). The recording must replay: a line cut short can only be the last, and only the
// last frame may lack some of its input.
std::optional<long> CheckRecording(const std::string& bytes, std::string& why) {
    const auto newest = NewestRecording();
    if (!newest) return why = "no recording", std::nullopt;
    const long first = newest->second;
    if (bytes.empty()) return first - 1;
    const ScriptParseResult parsed = ParseInputScript(bytes, newest->first.filename().string());
    if (!parsed.ok()) return why = parsed.error, std::nullopt;
    if (!parsed.recording || parsed.recording->seed != static_cast<uint64_t>(first))
        return why = "no header of this run", std::nullopt;
    const long frames = static_cast<long>(parsed.frameSteps.size());
    std::vector<int> moves(static_cast<size_t>(frames), 0);
    for (const ScriptAction& a : parsed.actions) {
        const long frame = static_cast<long>(a.t) - 1 - first;
        if (a.kind != ScriptAction::Kind::Mouse || frame < 0 || frame >= frames ||
            a.x != static_cast<double>((first + frame) % 1000))
            return why = "input of no recorded frame", std::nullopt;
        ++moves[static_cast<size_t>(frame)];
    }
    // The last frame may have been stopped in the middle of its input; every other one is whole.
    for (long f = 0; f + 1 < frames; ++f)
        if (moves[static_cast<size_t>(f)] != kMovesPerFrame)
            return why = "frame " + std::to_string(first + f) + " holds " + std::to_string(moves[static_cast<size_t>(f)]) +
                         " of its " + std::to_string(kMovesPerFrame) + " moves",
                   std::nullopt;
    const long whole = frames == 0 ? 0 : frames - (moves.back() == kMovesPerFrame ? 0 : 1);
    return first + whole - 1;
}

// The promotion catalogue cache: replaced whole by each download of the Icon slot's catalogue.
std::string Catalogue(long version) {
    const nlohmann::json app = {{"StoreID", "1"},
                                {"AppTitle", "App " + std::to_string(version)},
                                {"IconUrl", "https://cdn.example.com/p.png"},
                                {"Id", "com.maker.app"}};
    return nlohmann::json{
        {"AppsList-Android", {app}}, {"AppsList-iOS", nlohmann::json::array()}, {"Version", version}, {"Filler", Filler(version)}}
        .dump();
}

std::optional<long> CheckCatalogue(const std::string& bytes, std::string& why) {
    if (!CrossPromoDescriptor::Parse(bytes, "1", "").valid) return why = "not a catalogue", std::nullopt;
    const auto doc = nlohmann::json::parse(bytes, nullptr, false);
    try {
        const long v = doc.at("Version").get<long>();
        if (doc.at("Filler").get<std::string>() != Filler(v) ||
            doc.at("AppsList-Android").at(0).at("AppTitle").get<std::string>() != "App " + std::to_string(v))
            return why = "parts of two versions", std::nullopt;
        return v;
    } catch (const std::exception& e) { return why = e.what(), std::nullopt; }
}

// The analytics file: one whole JSON line appended per version. A kill in the middle of an append
// may leave the last line cut short; the next append drops it, so a cut line anywhere else (or one
// the repair below does not drop) is damage.
constexpr const char* kAnalyticsPackage = "crash";
std::string AnalyticsFiller(long version) { return std::string(16 * 1024, static_cast<char>('a' + version % 26)); }
int halfLines = 0; // half lines the last check met at the end of the analytics file

// The game appends to its analytics files for good; this saver appends far faster, so it keeps its
// file below a bound: past kAnalyticsBound bytes the file is replaced whole by its last part, from
// the start of a line to the end (a half line there stays for the next append to drop).
constexpr std::uintmax_t kAnalyticsBound = 1u << 20;
constexpr std::uintmax_t kAnalyticsKept = 256u << 10;

bool BoundAnalytics() {
    const fs::path file = AnalyticsLog::FileFor(kAnalyticsPackage);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size <= kAnalyticsBound) return true;
    const auto bytes = FileUtil::ReadFile(file, kAnalyticsBound * 2);
    if (!bytes) return false;
    const size_t from = bytes->find('\n', bytes->size() - kAnalyticsKept);
    if (from == std::string::npos) return true;
    return FileUtil::WriteFileAtomic(file, std::string_view(*bytes).substr(from + 1));
}

bool SaveAnalytics(long v) {
    return BoundAnalytics() && AnalyticsLog::Record(kAnalyticsPackage, "save", {{"version", v}, {"filler", AnalyticsFiller(v)}});
}

std::optional<long> CheckAnalytics(const std::string& bytes, std::string& why) {
    const size_t whole = bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1;
    long last = 0;
    for (size_t at = 0; at < whole;) {
        const size_t end = bytes.find('\n', at);
        const auto line = nlohmann::json::parse(bytes.substr(at, end - at), nullptr, false);
        at = end + 1;
        try {
            const long v = line.at("params").at("version").get<long>();
            if (line.at("event") != "save" || line.at("params").at("filler").get<std::string>() != AnalyticsFiller(v))
                return why = "a broken line before the end", std::nullopt;
            if (v <= last) return why = "version " + std::to_string(v) + " after " + std::to_string(last), std::nullopt;
            last = v;
        } catch (const std::exception&) { return why = "a line that is not a whole record", std::nullopt; }
    }
    // The next append must drop a line the kill cut short and leave the whole lines as they were.
    // Checked on a copy; when the kill left every line whole, on a copy with its last line cut.
    std::string cut = bytes;
    size_t keep = whole;
    if (whole == bytes.size()) {
        if (whole == 0) return last;
        const size_t previous = bytes.rfind('\n', whole - 2);
        keep = previous == std::string::npos ? 0 : previous + 1;
        cut.resize(keep + (whole - keep) / 2);
    } else {
        ++halfLines;
    }
    const fs::path copy = DataFolder::Path() / "analytics-repair" / "copy.jsonl";
    std::error_code ec;
    fs::create_directories(copy.parent_path(), ec);
    if (!FileUtil::WriteFileAtomic(copy, cut) || !AnalyticsLog::AppendLine(copy, R"({"event":"repaired"})"))
        return why = "cannot append to a copy", std::nullopt;
    const auto after = FileUtil::ReadFile(copy);
    fs::remove_all(copy.parent_path(), ec);
    if (!after || *after != bytes.substr(0, keep) + R"({"event":"repaired"})" + "\n")
        return why = "the next append kept the half line", std::nullopt;
    return last;
}

struct Saver {
    std::string name;
    std::function<fs::path()> file;
    std::function<bool(long)> save;
    // The version the file holds whole, or nullopt with `why`.
    std::function<std::optional<long>(const std::string& bytes, std::string& why)> check;
};

std::vector<Saver> Savers() {
    return {
        {"preferences", [] { return DataFolder::Path() / "prefs.json"; },
         [](long v) {
             PlayerPrefs::SetInt("Version", static_cast<int>(v));
             PlayerPrefs::SetString("Filler", Filler(v));
             return PlayerPrefs::Save();
         },
         [](const std::string& bytes, std::string& why) -> std::optional<long> {
             const auto doc = nlohmann::json::parse(bytes, nullptr, false);
             if (doc.is_discarded()) return why = "not JSON", std::nullopt;
             try {
                 const long v = doc.at("values").at("Version").at("int").get<long>();
                 if (doc.at("values").at("Filler").at("string").get<std::string>() != Filler(v))
                     return why = "values of two versions", std::nullopt;
                 return v;
             } catch (const std::exception& e) { return why = e.what(), std::nullopt; }
         }},
        {"picker state", [] { return *SerializationManager::RecordPath(kReference, ColorPickerData::kTypeName); },
         [](long v) {
             ColorPickerData d;
             d.reference = kReference;
             d.currentColor = static_cast<std::int32_t>(v);
             d.xPos = static_cast<float>(v % 100000);
             d.yPos = -d.xPos;
             return SerializationManager::Serialize(d);
         },
         [](const std::string& bytes, std::string& why) -> std::optional<long> {
             StateReader reader;
             ColorPickerData d;
             if (!reader.Parse(bytes, ColorPickerData::kTypeName)) return why = reader.error(), std::nullopt;
             if (!d.Read(reader)) return why = "bad field", std::nullopt;
             if (d.yPos != -d.xPos || d.xPos != static_cast<float>(d.currentColor % 100000))
                 return why = "fields of two versions", std::nullopt;
             return d.currentColor;
         }},
        {"recording", [] { return NewestRecording() ? NewestRecording()->first : RecordingFolder() / "none"; },
         SaveRecordingFrame, CheckRecording},
        {"catalogue cache", [] { return Vela::Core::Utils::GetSettingsFilePath(InHouse::Icon); },
         [](long v) { return CrossPromoController::SaveCatalogueCache(InHouse::Icon, Catalogue(v)); }, CheckCatalogue},
        {"analytics", [] { return AnalyticsLog::FileFor(kAnalyticsPackage); }, SaveAnalytics, CheckAnalytics},
    };
}

int Save(long first, long count) {
    const std::vector<Saver> savers = Savers();
    for (long v = first; count <= 0 || v < first + count; ++v)
        for (const Saver& s : savers)
            if (!s.save(v)) {
                std::fprintf(stderr, "crash_saver: saving %s failed\n", s.name.c_str());
                return 1;
            }
    return 0;
}

int Check() {
    int damaged = 0;
    for (const Saver& s : Savers()) {
        const fs::path file = s.file();
        FileUtil::ReadError error;
        const auto bytes = FileUtil::ReadFile(file, FileUtil::kDefaultMaxReadBytes, &error);
        if (!bytes) {
            if (error.failure == FileUtil::ReadFailure::Missing) {
                std::printf("%s 0\n", s.name.c_str());
                continue;
            }
            std::printf("DAMAGED %s: %s\n", file.c_str(), error.message.c_str());
            ++damaged;
            continue;
        }
        std::string why;
        if (const auto v = s.check(*bytes, why)) {
            std::printf("%s %ld\n", s.name.c_str(), *v);
        } else {
            std::printf("DAMAGED %s: %s\n", file.c_str(), why.c_str());
            ++damaged;
        }
    }
    // DataFolder::Path() swept the folder at start: no temporary file of a killed run is left.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(DataFolder::Path(), ec), end; !ec && it != end; it.increment(ec)) {
        if (FileUtil::IsTemporaryName(it->path().filename().string()) || it->path().extension() == ".corrupt") {
            std::printf("DAMAGED %s: left over\n", it->path().c_str());
            ++damaged;
        }
    }
    std::printf("analytics half lines %d\n", halfLines);
    return damaged == 0 ? 0 : 1;
}

} // namespace
} // namespace hideout

int main(int argc, char** argv) {
    using namespace hideout;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "save" && (argc == 4 || argc == 5)) || (mode == "check" && argc == 3))) {
        std::fprintf(stderr, "usage: crash_saver save DIR FIRST-VERSION [COUNT] | check DIR\n");
        return 2;
    }
    Log::SetEnabled(false);
    // Temporary files the killed run left, for the script's count; the start below removes them.
    int left = 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(argv[2], ec), end; !ec && it != end; it.increment(ec))
        left += FileUtil::IsTemporaryName(it->path().filename().string()) ? 1 : 0;
    if (mode == "check") std::printf("temporary files left %d\n", left);
    DataFolder::SetOverride(std::filesystem::path(argv[2]));
    DataFolder::Path();
    return mode == "save" ? Save(std::atol(argv[3]), argc == 5 ? std::atol(argv[4]) : 0) : Check();
}
