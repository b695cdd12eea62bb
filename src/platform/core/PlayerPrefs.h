#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hideout {

// The preference store: int, float and string values by key. Values set are seen at once; only Save()
// writes the file. A key read as another type than it holds gives the reader's default.
// File: {"version":1,"values":{"Key":{"int":3}|{"float":0.5}|{"string":"x"}}}.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value); // non-finite values are refused
    static std::string GetString(std::string_view key, std::string defaultValue = "");
    static void SetString(std::string_view key, std::string_view value); // key and value must be UTF-8
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store at once, atomically. Logs and returns false on failure.
    static bool Save();
    // Switches to this file and reads it; unsaved values are dropped. Without a Load the store is
    // DataFolder::Path()/"prefs.json", read on first access.
    static void Load(const std::filesystem::path& file);
    static std::filesystem::path FilePath();
    // Called after each successful Save.
    static void SetSaveListener(std::function<void()> listener);
    static void ResetForTests();
};

} // namespace hideout
