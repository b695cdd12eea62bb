/*
 * Checks the lookup from names to key codes and back. Letter case does not matter and several
 * spellings may lead to one key, but a key is given back under one fixed name, which the lookup
 * must accept again.
 */
#include "platform/input/KeyCode.h"

#include <gtest/gtest.h>

#include <string>

namespace hideout {
namespace {

TEST(KeyCode, FromNameAcceptsNamesAndShortForms) {
    const struct {
        const char* name;
        KeyCode key;
    } cases[] = {
        {"L", KeyCode::L},
        {"w", KeyCode::W},
        {"1", KeyCode::Alpha1},
        {"0", KeyCode::Alpha0},
        {"alpha9", KeyCode::Alpha9},
        {"Space", KeyCode::Space},
        {"ESCAPE", KeyCode::Escape},
        {"Esc", KeyCode::Escape},
        {"LeftShift", KeyCode::LeftShift},
        {"shift", KeyCode::LeftShift},
        {"RightShift", KeyCode::RightShift},
        {"Ctrl", KeyCode::LeftControl},
        {"Up", KeyCode::UpArrow},
        {"UpArrow", KeyCode::UpArrow},
        {"left", KeyCode::LeftArrow},
        {"Return", KeyCode::Return},
        {"Enter", KeyCode::Return},
        {"F1", KeyCode::F1},
        {"f12", KeyCode::F12},
        {"Plus", KeyCode::Equals},
        {"=", KeyCode::Equals},
        {"-", KeyCode::Minus},
        {"Period", KeyCode::Period},
        {"Delete", KeyCode::Delete},
    };
    for (const auto& c : cases) { EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name; }
}

TEST(KeyCode, FromNameRejectsUnknownNames) {
    // The whole string has to match: spaces are not trimmed, a number may have one digit only, so
    // "10" fails, and function keys run from F1 to F12.
    for (const char* name : {"", "None", "Count", "F13", "F0", "LL", "10", " L", "Shift ", "Alpha"}) {
        EXPECT_FALSE(KeyCodeFromName(name).has_value()) << '"' << name << '"';
    }
}

TEST(KeyCode, EveryNameRoundTrips) {
    // An unknown name gives an empty optional, which never equals a key, so a key left without a
    // usable name fails here.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << i;
    }
    EXPECT_EQ(KeyCodeName(KeyCode::W), "W");
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha3), "Alpha3");
    EXPECT_EQ(KeyCodeName(KeyCode::Equals), "Equals");
    EXPECT_EQ(KeyCodeName(KeyCode::Count), "");
}

} // namespace
} // namespace hideout
