/*
 * Feeds level text to LevelLoader and checks both sides of its contract: good text gives the
 * expected LevelData, and bad text gives no level but an error that starts with the file name and,
 * where there is one, the path of the field. Most refusals start from the shipped Garden level,
 * which ReadAsset fetches, and spoil one thing in it, so the error can only come from that change.
 * The tests therefore depend on Garden being valid and on the exact wording of the messages. Only
 * the last test works with files of its own, for size and missing-file errors.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/FileUtil.h"
#include "scenes/AssetPath.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/LevelScenes.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

using nlohmann::json;

// Both a refused path and an unreadable file give an empty string, so callers that depend on the
// text should check for that.
std::string ReadAsset(const std::string& relative) {
    auto path = AssetPath(relative);
    if (!path) return {};
    return FileUtil::ReadFile(*path).value_or("");
}

TEST(LevelLoader, EveryShippedLevelLoads) {
    const auto names = LevelNames();
    for (const char* expected : {"Garden", "House", "Warehouse"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    // Checked on the list as returned, so callers may rely on the order of LevelNames.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto result = LevelLoader::LoadFile(*AssetPath("levels/" + name + ".json"));
        ASSERT_TRUE(result.ok()) << result.error;
        const LevelData& level = *result.level;
        // A level's name inside the file has to equal its file name.
        EXPECT_EQ(level.name, name);
        EXPECT_GE(level.spawnPoints.size(), 4u);
        EXPECT_GE(level.seekers.size(), 1u);
        int cover = 0, walls = 0;
        for (const PropData& p : level.props) {
            // The comparison adds 1 or 0, so these count the props on each layer.
            cover += p.layer == GameLayers::HidingObjects;
            walls += p.layer == GameLayers::Wall;
        }
        EXPECT_GE(cover, 15);
        EXPECT_GE(walls, 4);
        // Only the longer side of the floor is held to the range of 30 to 40; the shorter one may
        // be less.
        EXPECT_GE(std::max(level.floor.size.x, level.floor.size.y), 30.0f);
        EXPECT_LE(std::max(level.floor.size.x, level.floor.size.y), 40.0f);
    }
}

TEST(LevelLoader, ReadsTheFieldsItWasGiven) {
    // The text leaves out optional members on purpose: a name, an accent, some yaws and the second
    // seeker's roam. It has exactly 4 spawn points, the fewest that are accepted.
    const char* text = R"({"version": 1, "name": "Tiny",
        "floor": {"size": [10, 8], "color": [0.5, 0.5, 0.5]},
        "props": [{"kind": "crate", "position": [1, 0, 2], "yaw": 30, "size": [1, 1.2, 1],
                   "color": [0.8, 0.6, 0.4, 0.5], "layer": "HidingObjects"},
                  {"name": "North", "kind": "wall", "position": [0, 0, 4], "size": [10, 3, 0.2],
                   "color": [1, 1, 1], "accent": [0, 0, 0], "layer": "Wall"}],
        "spawnPoints": [{"position": [1, 0, 1], "yaw": 90}, {"position": [-1, 0, 1]},
                        {"position": [1, 0, -1]}, {"position": [-1, 0, -1]}],
        "light": {"rotation": [50, -30, 0], "color": [1, 0.9, 0.8], "intensity": 1.2, "shadows": false},
        "ambient": [0.3, 0.3, 0.3], "sky": [0.4, 0.6, 0.9],
        "seekers": [{"spawn": [3, 0, 3], "roam": [[0, 0, 0], [-3, 0, -3]]}, {"spawn": [-3, 0, 3]}]})";
    auto result = LevelLoader::Parse(text, "tiny.json");
    ASSERT_TRUE(result.ok()) << result.error;
    const LevelData& l = *result.level;
    ASSERT_EQ(l.props.size(), 2u);
    EXPECT_EQ(l.props[0].kind, PropKind::Crate);
    // The first prop has no name in the text, so the loader makes one from its kind and a number.
    EXPECT_EQ(l.props[0].name, "Crate0");
    EXPECT_FLOAT_EQ(l.props[0].yaw, 30.0f);
    // A colour may have three or four numbers; the fourth is the alpha.
    EXPECT_FLOAT_EQ(l.props[0].color.a, 0.5f);
    EXPECT_EQ(l.props[0].layer, GameLayers::HidingObjects);
    EXPECT_EQ(l.props[1].name, "North");
    EXPECT_EQ(l.props[1].accent, Color::black());
    EXPECT_EQ(l.props[1].layer, GameLayers::Wall);
    EXPECT_FLOAT_EQ(l.spawnPoints[0].yaw, 90.0f);
    EXPECT_FALSE(l.light.shadows);
    EXPECT_EQ(l.floor.size, Vector2(10, 8));
    ASSERT_EQ(l.seekers.size(), 2u);
    EXPECT_EQ(l.seekers[0].roam[1], Vector3(-3, 0, -3));
    EXPECT_TRUE(l.seekers[1].roam.empty()); // no fixed patrol: it roams around its spawn
}

TEST(LevelLoader, TheExampleInTheFormatDocumentLoads) {
    const auto root = AssetRoot();
    ASSERT_TRUE(root);
    // The docs folder lies beside the assets folder, hence the step up to the parent.
    const std::string doc = FileUtil::ReadFile(root->parent_path() / "docs" / "level-format.md").value_or("");
    // The opening fence with its line break is 8 characters long, which is where the 8s below come
    // from. With the fence at 100 and the closing one at 500, the text taken starts at 108 and is
    // 392 long.
    const size_t start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = doc.find("```", start + 8);
    auto result = LevelLoader::Parse(doc.substr(start + 8, end - start - 8), "level-format.md");
    EXPECT_TRUE(result.ok()) << result.error;
}

// One way to spoil a valid level, paired with the message it must cause.
struct Damage {
    std::function<void(json&)> apply;
    std::string expected; // after "<file>: "
};

TEST(LevelLoader, DamagedCopiesAreRefusedNamingTheField) {
    const std::string original = ReadAsset("levels/Garden.json");
    ASSERT_FALSE(original.empty());
    const json level = json::parse(original);
    // Each case spoils one field, so the loader has a single fault to report. The indexes used
    // must exist in Garden: the json library pads a short array with nulls when written past its
    // end, and the error would then name another field.
    const Damage cases[] = {
        {[](json& j) { j["props"][3]["size"][1] = 0; }, "props[3].size[1]: must be > 0"},
        {[](json& j) { j["props"][3]["size"][0] = -2.5; }, "props[3].size[0]: must be > 0"},
        {[](json& j) { j["props"][3]["size"][2] = 500; }, "props[3].size[2]: must be at most 100"},
        {[](json& j) { j["props"][0]["kind"] = "spaceship"; }, "props[0].kind: unknown prop kind \"spaceship\""},
        {[](json& j) { j["props"][2]["layer"] = "Lava"; }, "props[2].layer: unknown layer \"Lava\""},
        {[](json& j) { j["props"][2]["layer"] = "Bullet"; }, "props[2].layer: unknown layer \"Bullet\""},
        {[](json& j) { j["props"][1]["color"][2] = 1.5; }, "props[1].color[2]: must be between 0 and 1"},
        {[](json& j) {
             // A braced list of numbers becomes a JSON array, here one number short of a colour.
             j["props"][1]["color"] = {1, 1};
         },
         "props[1].color: must be an array of 3 or 4 numbers"},
        {[](json& j) { j["props"][1]["position"][0] = 1e30; }, "props[1].position[0]: must be between -100 and 100"},
        {[](json& j) { j["props"][1]["position"][1] = "up"; }, "props[1].position[1]: must be a number"},
        {[](json& j) { j["props"][4]["yaw"] = 720; }, "props[4].yaw: must be between -360 and 360"},
        {[](json& j) { j["props"][4]["wobble"] = true; }, "props[4].wobble: unknown member"},
        {[](json& j) { j["props"][4].erase("position"); }, "props[4].position: missing"},
        {[](json& j) { j["props"][5]["name"] = ""; }, "props[5].name: must not be empty"},
        {[](json& j) {
             j["colour"] = {1, 1, 1};
         },
         "colour: unknown member"},
        {[](json& j) { j["version"] = 2; }, "version: unsupported version 2 (expected 1)"},
        {[](json& j) { j["version"] = 1.5; }, "version: must be an integer"},
        {[](json& j) { j.erase("light"); }, "light: missing"},
        {[](json& j) { j["light"]["intensity"] = "bright"; }, "light.intensity: must be a number"},
        {[](json& j) { j["light"]["shadows"] = 1; }, "light.shadows: must be true or false"},
        {[](json& j) {
             j["light"]["rotation"] = {10, 20};
         },
         "light.rotation: must be an array of 3 numbers"},
        {[](json& j) { j["floor"]["size"][0] = -3; }, "floor.size[0]: must be > 0"},
        {[](json& j) { j["floor"]["tile"] = -1; }, "floor.tile: must be between 0 and 50"},
        {[](json& j) {
             // The three spawn points are copied into a new array before the old one is replaced,
             // leaving one fewer than the minimum of 4.
             j["spawnPoints"] = json::array({j["spawnPoints"][0], j["spawnPoints"][1], j["spawnPoints"][2]});
         },
         "spawnPoints: needs at least 4 spawn points (has 3)"},
        {[](json& j) {
             // 90 is within the -100 to 100 allowed for a prop's coordinate but beyond a floor at
             // most 40 long, so it is the floor check that refuses it.
             j["spawnPoints"][2]["position"] = {90, 0, 0};
         },
         "spawnPoints[2].position: outside the floor"},
        {[](json& j) { j["seekers"] = json::array(); }, "seekers: must not be empty"},
        {[](json& j) {
             // The first roam point is complete and the second has two numbers, so the error must
             // carry index 1.
             j["seekers"][0]["roam"] = {{0, 0, 0}, {1, 2}};
         },
         "seekers[0].roam[1]: must be an array of 3 numbers"},
        {[](json& j) { j["seekers"][0]["roam"] = json::array(); }, "seekers[0].roam: must not be empty"},
        {[](json& j) { j["seekers"][1]["spawn"][2] = -40; }, "seekers[1].spawn: outside the floor"},
        {[](json& j) { j["ambient"][0] = -0.1; }, "ambient[0]: must be between 0 and 1"},
        {[](json& j) { j["name"] = 7; }, "name: must be a string"},
        {[](json& j) { j["props"] = json::object(); }, "props: must be an array"},
        {[](json& j) { j = json::array(); }, "must be an object"},
    };
    const std::string file = "assets/levels/Garden.json";
    for (const Damage& d : cases) {
        // A fresh copy for each case keeps the damage from adding up.
        json copy = level;
        d.apply(copy);
        // The damaged copy is turned back into text, so it takes the same way through the parser
        // as a file does. The file name only labels the message.
        auto result = LevelLoader::Parse(copy.dump(), file);
        EXPECT_FALSE(result.ok()) << d.expected;
        EXPECT_FALSE(result.level.has_value());
        // rfind with position 0 can match only at the start, which makes this a starts-with test;
        // further detail may follow the expected text.
        EXPECT_EQ(result.error.rfind(file + ": " + d.expected, 0), 0u) << result.error;
    }
}

TEST(LevelLoader, TextThatIsNotALevelIsRefused) {
    const std::string garden = ReadAsset("levels/Garden.json");
    std::string overflow = garden;
    // The searched text is 9 characters long, so the insertion lands just behind the bracket and
    // gives "size": [1e999, and so on. That number is too large for a double, which the reader
    // reports as a parse error.
    overflow.replace(overflow.find("\"size\": [") + 9, 0, "1e999, ");
    struct Case {
        std::string text;
        std::string expected;
    };
    // Nothing at all, text that breaks off after a comma, a number out of range, and half of a
    // real level.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"version\": 1,", "not valid JSON"},
        {overflow, "not valid JSON"},
        {garden.substr(0, garden.size() / 2), "not valid JSON"},
    };
    for (const Case& c : cases) {
        auto result = LevelLoader::Parse(c.text, "x.json");
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error.rfind("x.json: " + c.expected, 0), 0u) << result.error;
    }
}

// The JSON reader stops at a NUL byte: text after one used to be ignored without a word.
TEST(LevelLoader, NulBytesAreRefusedAndAByteOrderMarkOnlyStartsTheFile) {
    const std::string garden = ReadAsset("levels/Garden.json");
    // The NUL is made as a string of length 1, because the literal "\0" would count as empty when
    // appended.
    auto nul = LevelLoader::Parse(garden + std::string(1, '\0') + "{\"more\":1}", "x.json");
    EXPECT_FALSE(nul.ok());
    // Bytes are counted from 1: the NUL has index garden.size(), so it is byte garden.size() + 1.
    EXPECT_EQ(nul.error, "x.json: not valid JSON (a NUL byte at byte " + std::to_string(garden.size() + 1) + ")");
    // These three bytes are the UTF-8 byte order mark, accepted in front of the text.
    auto bom = LevelLoader::Parse("\xEF\xBB\xBF" + garden, "x.json");
    EXPECT_TRUE(bom.ok()) << bom.error;
}

// Names are limited in characters, not bytes; text from the file is quoted escaped and short.
TEST(LevelLoader, NamesCountCharactersAndMessagesQuoteSafely) {
    json level = json::parse(ReadAsset("levels/Garden.json"));
    // The letter takes two bytes in UTF-8, so 40 of them are 80 bytes. A limit of 64 bytes would
    // refuse that name, while a limit of 64 characters accepts it.
    auto letters = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "Ж";
        return s;
    };
    level["name"] = letters(40);
    auto cyrillic = LevelLoader::Parse(level.dump(), "x.json");
    ASSERT_TRUE(cyrillic.ok()) << cyrillic.error;
    EXPECT_EQ(cyrillic.level->name, letters(40));
    level["name"] = letters(64);
    EXPECT_TRUE(LevelLoader::Parse(level.dump(), "x.json").ok());
    // One past the limit; the 64 letters above, at 128 bytes, still passed.
    level["name"] = letters(65);
    EXPECT_EQ(LevelLoader::Parse(level.dump(), "x.json").error, "x.json: name: must be at most 64 characters");
    // Puts a valid name back, so the cases below fail for their own reason and not for the name.
    level["name"] = "Garden";

    json escape = level;
    escape["props"][0]["\x1b[2Jwipe\n"] = 1;
    EXPECT_EQ(LevelLoader::Parse(escape.dump(), "x.json").error, "x.json: props[0].\\u001b[2Jwipe\\n: unknown member");
    json huge = level;
    // The quoted kind must be cut to its first characters with its full length added, which keeps
    // the message under 200 bytes.
    huge["props"][0]["kind"] = std::string(10'000'000, 'q');
    const std::string error = LevelLoader::Parse(huge.dump(), "x.json").error;
    EXPECT_LT(error.size(), 200u);
    EXPECT_NE(error.find("unknown prop kind \"qqqq"), std::string::npos) << error.substr(0, 200);
    EXPECT_NE(error.find("... (10000000 bytes)"), std::string::npos);
    // The reader's own message would repeat the bad text; only the position is given.
    const std::string broken = "{\"version\": 1, \x1b[2J";
    // The escape character comes after 15 ordinary ones, from the brace to the space behind the
    // comma, which makes it byte 16.
    EXPECT_EQ(LevelLoader::Parse(broken, "x.json").error, "x.json: not valid JSON (syntax error at byte 16)");
}

TEST(LevelLoader, FilesThatCannotBeReadOrAreTooLargeAreRefused) {
    test::TempDir dir;
    const auto big = dir / "Big.json";
    {
        // The inner block closes the stream, so the whole file is on disk before it is loaded.
        std::ofstream out(big);
        // One byte over the limit. Spaces alone would be refused as invalid JSON, so the message
        // below shows that size is checked before the text is parsed.
        out << std::string(LevelLoader::kMaxFileBytes + 1, ' ');
    }
    // The second argument is the name used in messages in place of the real path.
    auto tooBig = LevelLoader::LoadFile(big, "levels/Big.json");
    EXPECT_FALSE(tooBig.ok());
    EXPECT_EQ(tooBig.error.rfind("levels/Big.json: larger than", 0), 0u) << tooBig.error;
    auto missing = LevelLoader::LoadFile(dir / "Missing.json");
    EXPECT_FALSE(missing.ok());
    // No display name was given, so the test looks for the file name anywhere in the message
    // instead of at its start.
    EXPECT_NE(missing.error.find("Missing.json: cannot be read"), std::string::npos) << missing.error;
}

} // namespace
} // namespace hideout
