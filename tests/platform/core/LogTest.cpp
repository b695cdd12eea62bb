/*
 * Checks how text from outside is made fit for a log line. Quote adds quotation marks, escapes and
 * shortens; Escape does the same escaping without the marks; SingleLine keeps a message on one
 * line.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace hideout {
namespace {

TEST(LogQuote, EscapesWhatATerminalWouldActOnAndShortensLongText) {
    // A limit of 80 characters applies when none is given, so 81 letters are cut and followed by
    // the full size in bytes. Readable text that is not ASCII stays as it is, while bytes that are
    // not valid UTF-8 appear as \xff and the like.
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"plain name", "\"plain name\""},
        {"\x1b[31mred\x1b[0m", "\"\\u001b[31mred\\u001b[0m\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {"\x7f and \xc2\x9b", "\"\\u007f and \\u009b\""}, // DEL and the C1 escape
        {"bad \xff\xc3 bytes", "\"bad \\xff\\xc3 bytes\""},
        {"Привет, мир", "\"Привет, мир\""},
        {std::string(81, 'x'), "\"" + std::string(80, 'x') + "\"... (81 bytes)"},
        // Characters are counted, not bytes: 80 Cyrillic letters stand whole.
        {[] {
             std::string s;
             for (int i = 0; i < 80; ++i) s += "ж";
             return s;
         }(),
         [] {
             std::string s = "\"";
             for (int i = 0; i < 80; ++i) s += "ж";
             return s + "\"";
         }()},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Quote(c.text), c.quoted) << c.text;
    EXPECT_EQ(Log::Escape("a\nb", 80), "a\\nb");
    // The limit counts characters of the text, the note gives the size of the whole input.
    EXPECT_EQ(Log::Quote(std::string(10'000'000, 'k'), 3), "\"kkk\"... (10000000 bytes)");
}

TEST(LogQuote, SingleLineKeepsAMessageOnOneLineWithoutControlBytes) {
    // Newlines and tabs become spaces here, where Quote would escape them, and other control bytes
    // take the \x form.
    EXPECT_EQ(Log::SingleLine("one\ntwo\tthree\x1b[2J\x07"), "one two three\\x1b[2J\\x07");
    EXPECT_EQ(Log::SingleLine("Привет"), "Привет");
}

} // namespace
} // namespace hideout
