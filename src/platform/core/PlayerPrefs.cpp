/*
 * Stores typed preferences in memory and keeps them in a JSON file. The first access loads the
 * default file unless Load has already chosen another; getters and setters then work on the map
 * alone, and changes reach the disk only through Save. All of it shares one state object behind
 * one mutex. A damaged file is set aside and read as empty, while a file that cannot be read is
 * left alone and blocks saving until another load succeeds or the state is reset.
 */
#include "platform/core/PlayerPrefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/DataFolder.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace hideout {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kVersion = 1;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// The mutex guards every other field here. It is not recursive, so the helpers that take a State
// or call Loaded rely on the caller to hold it.
struct State {
    std::mutex mutex;
    bool loaded = false;
    fs::path file;
    // Set when the file exists but could not be read: it is kept as it is, so nothing is saved over it.
    std::string unreadable;
    Values values;
    std::function<void()> listener;
};

State& state() {
    static State s;
    return s;
}

enum class EntryResult { Ok, Skip, Corrupt };

// A known tag holding the wrong kind of value means the file was damaged; an unknown shape may come
// from another build and is only skipped.
EntryResult ReadEntry(const json& entry, Value& out, std::string& why) {
    // An entry is an object with one member whose key names the type, such as {"int": 5}. The type
    // is stored because a bare JSON number would not tell an int from a float.
    if (!entry.is_object() || entry.size() != 1) {
        why = "not a single typed value";
        return EntryResult::Skip;
    }
    const auto first = entry.begin();
    const std::string& tag = first.key();
    const json& v = first.value();
    if (tag == "int") {
        if (!v.is_number_integer()) {
            why = "int entry holds no integer";
            return EntryResult::Corrupt;
        }
        // The parser keeps non-negative integers as unsigned, so they are compared as such. Read
        // as signed, 18446744073709551615 would turn into -1 and pass the range check below.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                why = "int out of range";
                return EntryResult::Corrupt;
            }
            out = static_cast<int>(v.get<uint64_t>());
            return EntryResult::Ok;
        }
        const int64_t i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
            why = "int out of range";
            return EntryResult::Corrupt;
        }
        out = static_cast<int>(i);
        return EntryResult::Ok;
    }
    if (tag == "float") {
        if (!v.is_number()) {
            why = "float entry holds no number";
            return EntryResult::Corrupt;
        }
        // The range is tested on the double, before narrowing: 1e39 is a finite double but lies
        // beyond the largest float, about 3.4e38. Whole numbers are accepted too, so {"float": 2}
        // reads as 2.0.
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            why = "float out of range";
            return EntryResult::Corrupt;
        }
        out = static_cast<float>(d);
        return EntryResult::Ok;
    }
    if (tag == "string") {
        if (!v.is_string()) {
            why = "string entry holds no string";
            return EntryResult::Corrupt;
        }
        out = v.get<std::string>();
        return EntryResult::Ok;
    }
    why = "unknown type " + Log::Quote(tag);
    return EntryResult::Skip;
}

// Parses the whole file; on failure returns nullopt and the reason.
std::optional<Values> Parse(const std::string& text, const fs::path& file, std::string& why) {
    if (why = JsonText::Problem(text); !why.empty()) return std::nullopt;
    // With exceptions off, a syntax error yields a discarded value, which has to be checked before
    // anything else is asked of the document.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    const auto version = doc.find("version");
    // Any version but the current one fails the whole parse, so the caller sets the file aside as
    // it does a damaged one.
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != kVersion) {
        why = "unsupported version";
        return std::nullopt;
    }
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        why = "no values object";
        return std::nullopt;
    }
    // Filled locally and returned only at the end, so a corrupt entry halfway through never leaves
    // the caller with part of the values.
    Values out;
    for (const auto& [key, entry] : values->items()) {
        Value v;
        std::string entryWhy;
        switch (ReadEntry(entry, v, entryWhy)) {
            case EntryResult::Ok:
                out.insert_or_assign(key, std::move(v));
                break;
            case EntryResult::Skip:
                Log::Warning("Preference file " + file.string() + ": skipped " + Log::Quote(key) + ": " + entryWhy);
                break;
            case EntryResult::Corrupt:
                why = Log::Quote(key) + ": " + entryWhy;
                return std::nullopt;
        }
    }
    return out;
}

// Keeps a damaged file as <file>.corrupt so the next Save does not erase the only copy.
void SetAside(const fs::path& file, const std::string& why) {
    std::string error;
    if (auto aside = FileUtil::KeepAside(file, &error)) {
        Log::Warning("Preference file " + file.string() + " is corrupt (" + why + "); read as empty, kept as " + aside->string());
        return;
    }
    Log::Warning("Preference file " + file.string() + " is corrupt (" + why + "); read as empty; could not keep it as " +
                 file.string() + ".corrupt: " + error);
}

void ReadFileInto(State& s) {
    // The old state is dropped and marked as loaded before the read. Whatever the outcome, later
    // accesses use the result and do not read the file or log the warning again.
    s.values.clear();
    s.loaded = true;
    s.unreadable.clear();
    FileUtil::ReadError error;
    std::optional<std::string> text = FileUtil::ReadFile(s.file, FileUtil::kDefaultMaxReadBytes, &error);
    if (!text) {
        // No file yet is an ordinary start with no values: nothing is logged and saving stays
        // possible.
        if (error.failure == FileUtil::ReadFailure::Missing) return;
        // A file over the size limit is treated as damaged and set aside below. Other failures
        // fill `unreadable`, which makes Save refuse.
        if (error.failure != FileUtil::ReadFailure::TooLarge) {
            // A sound file behind a refused permission is not damaged: leave it for a later run.
            s.unreadable = error.message;
            Log::Warning("Preference file " + s.file.string() + " cannot be read (" + error.message +
                         "); the defaults are used and the file is left as it is");
            return;
        }
        SetAside(s.file, error.message);
        return;
    }
    std::string why;
    std::optional<Values> values = Parse(*text, s.file, why);
    if (!values) {
        SetAside(s.file, why);
        return;
    }
    s.values = std::move(*values);
}

State& Loaded() {
    State& s = state();
    // The default path is used only when nothing was loaded before; after Load, its path stays in
    // force.
    if (!s.loaded) {
        s.file = DataFolder::Path() / "prefs.json";
        ReadFileInto(s);
    }
    return s;
}

template <typename T>
std::optional<T> Get(std::string_view key) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const Values& values = Loaded().values;
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    // A key stored under another type counts as absent here, so GetInt on a float returns the
    // caller's default without converting. The value is copied while the lock is still held.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

void Set(std::string_view key, Value value) {
    // The JSON writer throws on text that is not UTF-8, so one bad key would make every later Save
    // fail. The warning leaves the key out.
    if (!Utf8::IsValid(key)) {
        Log::Warning("PlayerPrefs: refused a key that is not UTF-8");
        return;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Replaces the type along with the value: SetFloat on a key that held an int makes it a float.
    Loaded().values.insert_or_assign(std::string(key), std::move(value));
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key).value_or(defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key).value_or(defaultValue); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // JSON has no form for NaN or infinity and the writer would put null, which ReadEntry takes
    // for corruption, rejecting the whole file on the next load.
    if (!std::isfinite(value)) {
        Log::Warning("PlayerPrefs: refused non-finite float for " + Log::Quote(key));
        return;
    }
    Set(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string defaultValue) {
    std::optional<std::string> v = Get<std::string>(key);
    return v ? std::move(*v) : std::move(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // Refused for the same reason as a bad key: the writer would throw when saving.
    if (!Utf8::IsValid(value)) {
        Log::Warning("PlayerPrefs: refused a string that is not UTF-8 for " + Log::Quote(key));
        return;
    }
    Set(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const Values& values = Loaded().values;
    return values.find(key) != values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    Values& values = Loaded().values;
    // The map can be searched with a string_view without building a string; the found iterator is
    // then erased.
    if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void PlayerPrefs::DeleteAll() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Only memory is emptied; the file keeps its values until Save.
    Loaded().values.clear();
}

bool PlayerPrefs::Save() {
    State& s = state();
    std::function<void()> listener;
    {
        std::lock_guard lock(s.mutex);
        // Needed when Save is the first call: without it an empty map would be written over the
        // values already in the file.
        Loaded();
        if (!s.unreadable.empty()) {
            Log::Error("Preferences not saved: " + s.file.string() + " could not be read (" + s.unreadable +
                       ") and is not written over");
            return false;
        }
        json values = json::object();
        for (const auto& [key, value] : s.values) {
            // Mirrors what ReadEntry expects: a float 0.5 becomes {"float": 0.5}. A type added to
            // Value needs a branch here and a tag there.
            if (const int* i = std::get_if<int>(&value))
                values[key] = {{"int", *i}};
            else if (const float* f = std::get_if<float>(&value))
                values[key] = {{"float", *f}};
            else
                values[key] = {{"string", std::get<std::string>(value)}};
        }
        std::string text;
        try {
            text = json{{"version", kVersion}, {"values", std::move(values)}}.dump(1, '\t') + "\n";
        } catch (const json::exception& e) {
            Log::Error("Cannot save preferences to " + s.file.string() + ": " + e.what());
            return false;
        }
        if (!FileUtil::WriteFileAtomic(s.file, text)) {
            Log::Error("Cannot save preferences to " + s.file.string());
            return false;
        }
        // Copied under the lock but called after it is released, so the listener may use
        // PlayerPrefs itself without deadlocking. The failure paths have returned by now, so it
        // runs only after a successful write.
        listener = s.listener;
    }
    if (listener) listener();
    return true;
}

void PlayerPrefs::Load(const fs::path& file) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Later saves go to this path as well. Changes not yet saved are lost, since the values are
    // read afresh.
    s.file = file;
    ReadFileInto(s);
}

fs::path PlayerPrefs::FilePath() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return Loaded().file;
}

void PlayerPrefs::SetSaveListener(std::function<void()> listener) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

void PlayerPrefs::ResetForTests() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Makes the next access load the default file again, even if Load had chosen another.
    s.loaded = false;
    s.file.clear();
    s.unreadable.clear();
    s.values.clear();
    s.listener = nullptr;
}

} // namespace hideout
