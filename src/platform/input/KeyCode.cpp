/*
 * Translates between key names in text and KeyCode values through two constant tables. Parsing
 * tries a single digit first, then the canonical names, then the aliases, and returns the first
 * match. Going back from a key gives only its canonical name, so "Esc" parses to Escape and prints
 * as "Escape".
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <utility>

#include "platform/core/Ascii.h"

namespace hideout {
namespace {

// Indexed by the numeric KeyCode value, so the entries must stay in the order of the enum.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "Space",
    "Return",      "Escape",
    "Backspace",   "Tab",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "UpArrow",     "DownArrow",
    "LeftArrow",   "RightArrow",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
    "Delete",      "Period",
    "Comma",       "Minus",
    "Equals",
};
// A missing entry would leave the last element empty and fail here. Two swapped names in the
// middle would still compile.
static_assert(kNames.back() == "Equals");

constexpr std::pair<std::string_view, KeyCode> kAliases[] = {
    {"Shift", KeyCode::LeftShift},
    {"Ctrl", KeyCode::LeftControl},
    {"Control", KeyCode::LeftControl},
    {"LeftCtrl", KeyCode::LeftControl},
    {"RightCtrl", KeyCode::RightControl},
    {"Alt", KeyCode::LeftAlt},
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"Enter", KeyCode::Return},
    {"Esc", KeyCode::Escape},
    {"Del", KeyCode::Delete},
    {"Plus", KeyCode::Equals},
    {"=", KeyCode::Equals},
    {"+", KeyCode::Equals},
    {"-", KeyCode::Minus},
    {".", KeyCode::Period},
    {",", KeyCode::Comma},
};

} // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Relies on Alpha0 to Alpha9 being consecutive: "7" gives 27 + 7 = 34, which is Alpha7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    }
    // Starts at 1 so that "None" is not accepted as a key.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        if (AsciiEqualsIgnoreCase(name, kNames[static_cast<std::size_t>(i)])) return static_cast<KeyCode>(i);
    }
    for (const auto& [alias, key] : kAliases) {
        if (AsciiEqualsIgnoreCase(name, alias)) return key;
    }
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // Count equals the table size, so it already falls outside and gives the empty name.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

} // namespace hideout
