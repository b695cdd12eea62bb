/*
 * Turns the JSON text of a level into a LevelData or into one line of error text. LoadFile checks
 * the size and reads the bytes, Parse refuses bad JSON, and ReadLevel then walks the root's
 * members in a fixed order through small typed readers. The readers get a value with its path,
 * such as "props[3].size[1]"; the first failure throws a FieldError, which Parse catches and turns
 * into the message. The floor has to be read before the spawn points and seekers, because their
 * positions are checked against it.
 */
#include "scenes/levels/LevelLoader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/FileUtil.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "scenes/GameLayers.h"

namespace hideout {

namespace {

using nlohmann::json;

// Limits that keep a level sane: ~30-40 m levels with room to spare.
constexpr float kMaxCoordinate = 100.0f;
// Heights have a lopsided range of their own: Position applies it to y, while x and z run from
// -kMaxCoordinate to kMaxCoordinate.
constexpr float kMinHeight = -10.0f;
constexpr float kMaxHeight = 50.0f;
constexpr float kMaxSize = 100.0f;
constexpr float kMaxFloorSize = 200.0f;
constexpr float kMaxAngle = 360.0f;
constexpr float kMaxIntensity = 10.0f;
constexpr size_t kMaxNameLength = 64;
constexpr size_t kMaxProps = 4000;
constexpr size_t kMaxSpawnPoints = 64;
constexpr size_t kMaxSeekers = 16;
constexpr size_t kMaxRoamPoints = 64;

// The layers a prop may name. Layer searches them in this order and lists them in the same order
// in its error.
constexpr int kPropLayers[] = {GameLayers::Default, GameLayers::Ground, GameLayers::Wall, GameLayers::HidingObjects,
                               GameLayers::MovementBlock};

// Carries the first problem out of the nested readers to Parse. It does not derive from
// json::exception, so it needs a handler of its own. An empty path stands for the root, and Parse
// then leaves the path out of the message.
struct FieldError {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, std::string message) { throw FieldError{path, std::move(message)}; }

// An empty path is the root: "" and "floor" give "floor" without a leading dot, "floor" and "size"
// give "floor.size".
std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Shortest text that reads back as the same value, so a limit shows as "100" rather than
// "100.000000". 32 bytes hold any double in this form.
std::string Num(double v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Refuses members outside `allowed` instead of ignoring them, so a misspelt optional member is
// noticed: "colour" in the floor fails as "floor.colour: unknown member". The key comes from the
// file and is escaped before it enters the message.
const json& Object(const json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) Fail(path, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || it.key() == a;
        if (!known) Fail(Member(path, Log::Escape(it.key())), "unknown member");
    }
    return j;
}

// Call Object on `obj` first: find also returns end() for a value that is no object, and a wrong
// type would be reported as a missing member. The reference points into the parsed tree, which
// Parse keeps until ReadLevel is done.
const json& Required(const json& obj, const std::string& path, std::string_view key) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(Member(path, key), "missing");
    return *it;
}

// Null means the member is absent. A member written as JSON null is present, so it is returned and
// then fails the reader's type check.
const json* Optional(const json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Both ends of the range are allowed. The comparison is made on the double, before narrowing:
// 100.00000001 would round to 100.0f and slip past a limit of 100.
float Number(const json& j, const std::string& path, float min, float max) {
    if (!j.is_number()) Fail(path, "must be a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(path, "must be a finite number");
    if (v < min || v > max) Fail(path, "must be between " + Num(min) + " and " + Num(max));
    return static_cast<float>(v);
}

// Kept apart from Number because its lower end is open: 0 is refused here, while `max` itself is
// accepted.
float PositiveNumber(const json& j, const std::string& path, float max) {
    if (!j.is_number()) Fail(path, "must be a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(path, "must be a finite number");
    if (v <= 0.0) Fail(path, "must be > 0");
    if (v > max) Fail(path, "must be at most " + Num(max));
    return static_cast<float>(v);
}

bool Bool(const json& j, const std::string& path) {
    if (!j.is_boolean()) Fail(path, "must be true or false");
    return j.get<bool>();
}

// The UTF-8 check comes before Utf8::Length so that the length is taken of well-formed text.
std::string String(const json& j, const std::string& path) {
    if (!j.is_string()) Fail(path, "must be a string");
    std::string s = j.get<std::string>();
    if (s.empty()) Fail(path, "must not be empty");
    if (!Utf8::IsValid(s)) Fail(path, "must be UTF-8 text");
    if (Utf8::Length(s) > kMaxNameLength) Fail(path, "must be at most " + std::to_string(kMaxNameLength) + " characters");
    // The unsigned type matters: bytes of multi-byte characters are 0x80 and up, and as signed
    // chars they would be negative and count as control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) Fail(path, "must not contain control characters");
    return s;
}

// `what` is the plural used in the messages: three spawn points give "needs at least 4 spawn
// points (has 3)". A minimum of 0 accepts an empty array.
const json& Array(const json& j, const std::string& path, size_t minCount, size_t maxCount, const char* what) {
    if (!j.is_array()) Fail(path, "must be an array");
    if (j.size() < minCount && minCount == 1) Fail(path, "must not be empty");
    if (j.size() < minCount)
        Fail(path, "needs at least " + std::to_string(minCount) + " " + what + " (has " + std::to_string(j.size()) + ")");
    if (j.size() > maxCount) Fail(path, "must have at most " + std::to_string(maxCount) + " " + what);
    return j;
}

// Checks the shape alone; the caller checks the elements, so that a bad one is reported with its
// own index.
const json& Tuple(const json& j, const std::string& path, size_t count) {
    if (!j.is_array() || j.size() != count) Fail(path, "must be an array of " + std::to_string(count) + " numbers");
    return j;
}

// Braced initialisers are evaluated from left to right, so with several bad elements the one with
// the lowest index is reported. Size and Euler rely on the same order.
Vector3 Position(const json& j, const std::string& path) {
    Tuple(j, path, 3);
    return {Number(j[0], Index(path, 0), -kMaxCoordinate, kMaxCoordinate), Number(j[1], Index(path, 1), kMinHeight, kMaxHeight),
            Number(j[2], Index(path, 2), -kMaxCoordinate, kMaxCoordinate)};
}

Vector3 Size(const json& j, const std::string& path) {
    Tuple(j, path, 3);
    return {PositiveNumber(j[0], Index(path, 0), kMaxSize), PositiveNumber(j[1], Index(path, 1), kMaxSize),
            PositiveNumber(j[2], Index(path, 2), kMaxSize)};
}

Vector3 Euler(const json& j, const std::string& path) {
    Tuple(j, path, 3);
    return {Number(j[0], Index(path, 0), -kMaxAngle, kMaxAngle), Number(j[1], Index(path, 1), -kMaxAngle, kMaxAngle),
            Number(j[2], Index(path, 2), -kMaxAngle, kMaxAngle)};
}

// Channels run from 0 to 1; with three numbers the alpha becomes 1.
Color ColorOf(const json& j, const std::string& path) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(path, "must be an array of 3 or 4 numbers (r, g, b[, a])");
    Color c;
    c.r = Number(j[0], Index(path, 0), 0.0f, 1.0f);
    c.g = Number(j[1], Index(path, 1), 0.0f, 1.0f);
    c.b = Number(j[2], Index(path, 2), 0.0f, 1.0f);
    c.a = j.size() == 4 ? Number(j[3], Index(path, 3), 0.0f, 1.0f) : 1.0f;
    return c;
}

float Yaw(const json* j, const std::string& path) { return j ? Number(*j, path, -kMaxAngle, kMaxAngle) : 0.0f; }

// Matches the exact name and returns the layer's number. Fail does not return, so no value is
// needed after the list of known names is thrown.
int Layer(const json& j, const std::string& path) {
    if (!j.is_string()) Fail(path, "must be a string");
    const std::string name = j.get<std::string>();
    for (int layer : kPropLayers)
        if (GameLayers::Name(layer) == name) return layer;
    std::string known;
    for (int layer : kPropLayers) known += (known.empty() ? "" : ", ") + std::string(GameLayers::Name(layer));
    Fail(path, "unknown layer " + Log::Quote(name) + " (expected one of " + known + ")");
}

// The floor's size.y is its z extent. Points on the edge count as inside and the height is
// ignored: a 30 x 20 floor accepts x from -15 to 15 and z from -10 to 10.
bool OnFloor(const FloorData& floor, const Vector3& p) {
    return std::fabs(p.x) <= 0.5f * floor.size.x && std::fabs(p.z) <= 0.5f * floor.size.y;
}

FloorData ReadFloor(const json& j, const std::string& path) {
    Object(j, path, {"size", "color", "tile", "tileColor"});
    FloorData f;
    const std::string sizePath = Member(path, "size");
    const json& size = Tuple(Required(j, path, "size"), sizePath, 2);
    f.size = {PositiveNumber(size[0], Index(sizePath, 0), kMaxFloorSize),
              PositiveNumber(size[1], Index(sizePath, 1), kMaxFloorSize)};
    f.color = ColorOf(Required(j, path, "color"), Member(path, "color"));
    if (auto* tile = Optional(j, "tile")) f.tile = Number(*tile, Member(path, "tile"), 0.0f, 50.0f);
    // Replaces the struct's default grey before the optional member is read: a floor with tiles
    // but no tileColor gets one even colour, not an unexpected pattern.
    f.tileColor = f.color;
    if (auto* tc = Optional(j, "tileColor")) f.tileColor = ColorOf(*tc, Member(path, "tileColor"));
    return f;
}

PropData ReadProp(const json& j, const std::string& path, size_t index) {
    Object(j, path, {"name", "kind", "position", "yaw", "size", "color", "accent", "layer"});
    PropData p;
    const json& kind = Required(j, path, "kind");
    if (!kind.is_string()) Fail(Member(path, "kind"), "must be a string");
    const auto k = PropKindFromName(kind.get<std::string>());
    if (!k) Fail(Member(path, "kind"), "unknown prop kind " + Log::Quote(kind.get<std::string>()));
    p.kind = *k;
    // The default name has to exist before the optional one replaces it: a kind called "crate" at
    // index 4 becomes "Crate4". The cast to unsigned char is there because toupper is undefined
    // for negative values.
    p.name = std::string(PropKindName(p.kind)) + std::to_string(index);
    p.name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(p.name[0])));
    if (auto* name = Optional(j, "name")) p.name = String(*name, Member(path, "name"));
    p.position = Position(Required(j, path, "position"), Member(path, "position"));
    p.yaw = Yaw(Optional(j, "yaw"), Member(path, "yaw"));
    p.size = Size(Required(j, path, "size"), Member(path, "size"));
    p.color = ColorOf(Required(j, path, "color"), Member(path, "color"));
    // Without an accent of its own the prop gets its colour at 70 percent, so a red of 1.0 gives
    // 0.7; the alpha stays.
    p.accent = Color(p.color.r * 0.7f, p.color.g * 0.7f, p.color.b * 0.7f, p.color.a);
    if (auto* accent = Optional(j, "accent")) p.accent = ColorOf(*accent, Member(path, "accent"));
    p.layer = Layer(Required(j, path, "layer"), Member(path, "layer"));
    return p;
}

// All four members are required, so none of the defaults in LightData survives a load.
LightData ReadLight(const json& j, const std::string& path) {
    Object(j, path, {"rotation", "color", "intensity", "shadows"});
    LightData l;
    l.rotation = Euler(Required(j, path, "rotation"), Member(path, "rotation"));
    l.color = ColorOf(Required(j, path, "color"), Member(path, "color"));
    l.intensity = Number(Required(j, path, "intensity"), Member(path, "intensity"), 0.0f, kMaxIntensity);
    l.shadows = Bool(Required(j, path, "shadows"), Member(path, "shadows"));
    return l;
}

// Two steps: the general coordinate limits fail on a single axis, such as "position[0]", while a
// point beside the floor fails as a whole.
Vector3 PointOnFloor(const json& j, const std::string& path, const FloorData& floor) {
    const Vector3 p = Position(j, path);
    if (!OnFloor(floor, p)) Fail(path, "outside the floor");
    return p;
}

LevelData ReadLevel(const json& root) {
    Object(root, "", {"version", "name", "floor", "props", "spawnPoints", "light", "ambient", "sky", "horizon", "seekers"});
    LevelData level;
    const json& version = Required(root, "", "version");
    // Looks at the JSON type as well as the value: 1.0 is stored as a floating-point number and is
    // refused.
    if (!version.is_number_integer()) Fail("version", "must be an integer");
    if (version.get<int64_t>() != LevelLoader::kVersion)
        Fail("version", "unsupported version " + std::to_string(version.get<int64_t>()) + " (expected " +
                            std::to_string(LevelLoader::kVersion) + ")");
    level.version = LevelLoader::kVersion;
    level.name = String(Required(root, "", "name"), "name");
    level.floor = ReadFloor(Required(root, "", "floor"), "floor");

    const json& props = Array(Required(root, "", "props"), "props", 0, kMaxProps, "props");
    level.props.reserve(props.size());
    for (size_t i = 0; i < props.size(); ++i) level.props.push_back(ReadProp(props[i], Index("props", i), i));

    const json& spawns =
        Array(Required(root, "", "spawnPoints"), "spawnPoints", LevelLoader::kMinSpawnPoints, kMaxSpawnPoints, "spawn points");
    for (size_t i = 0; i < spawns.size(); ++i) {
        const std::string path = Index("spawnPoints", i);
        Object(spawns[i], path, {"position", "yaw"});
        SpawnPointData s;
        s.position = PointOnFloor(Required(spawns[i], path, "position"), Member(path, "position"), level.floor);
        s.yaw = Yaw(Optional(spawns[i], "yaw"), Member(path, "yaw"));
        level.spawnPoints.push_back(s);
    }

    level.light = ReadLight(Required(root, "", "light"), "light");
    level.ambient = ColorOf(Required(root, "", "ambient"), "ambient");
    level.sky = ColorOf(Required(root, "", "sky"), "sky");
    // Default for a missing horizon: 55 percent of the way from the sky to white, so a sky red of
    // 0.45 gives 0.45 + 0.55 * 0.55, about 0.75.
    level.horizon = Color::Lerp(level.sky, Color::white(), 0.55f);
    if (auto* horizon = Optional(root, "horizon")) level.horizon = ColorOf(*horizon, "horizon");

    const json& seekers = Array(Required(root, "", "seekers"), "seekers", 1, kMaxSeekers, "seekers");
    for (size_t i = 0; i < seekers.size(); ++i) {
        const std::string path = Index("seekers", i);
        Object(seekers[i], path, {"spawn", "roam"});
        SeekerData s;
        s.spawn = PointOnFloor(Required(seekers[i], path, "spawn"), Member(path, "spawn"), level.floor);
        // A fixed patrol is optional: without one the seeker roams anywhere around its start.
        if (const json* route = Optional(seekers[i], "roam")) {
            const std::string roamPath = Member(path, "roam");
            const json& roam = Array(*route, roamPath, 1, kMaxRoamPoints, "roam points");
            for (size_t r = 0; r < roam.size(); ++r) s.roam.push_back(PointOnFloor(roam[r], Index(roamPath, r), level.floor));
        }
        level.seekers.push_back(std::move(s));
    }
    return level;
}

} // namespace

// Field errors and the JSON library's exceptions end here as text in result.error; the caller
// checks ok() instead of catching them.
LevelLoadResult LevelLoader::Parse(std::string_view text, std::string_view source) {
    LevelLoadResult result;
    const std::string prefix = Log::Escape(source, 200) + ": ";
    if (std::string problem = JsonText::Problem(text); !problem.empty()) {
        result.error = prefix + "not valid JSON (" + problem + ")";
        return result;
    }
    json root;
    // parse_error derives from json::exception, so its handler must stand first; after the general
    // one it would never run.
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // The reader's own text repeats the input; the position is enough.
        result.error = prefix + "not valid JSON (syntax error at byte " + std::to_string(e.byte) + ")";
        return result;
    } catch (const json::exception& e) {
        result.error = prefix + "not valid JSON (" + Log::Quote(e.what()) + ")";
        return result;
    }
    try {
        // The level is assigned after ReadLevel has returned, so a failure half way through leaves
        // result.level empty.
        result.level = ReadLevel(root);
    } catch (const FieldError& e) {
        result.error = prefix + (e.path.empty() ? "" : e.path + ": ") + e.message;
    } catch (const json::exception& e) { result.error = prefix + Log::Quote(e.what()); }
    return result;
}

LevelLoadResult LevelLoader::LoadFile(const std::filesystem::path& file, std::string_view displayName) {
    const std::string name = displayName.empty() ? file.generic_string() : std::string(displayName);
    std::error_code ec;
    // A size that cannot be determined is no error yet: ec is set, the check is passed over, and
    // ReadFile, which is given the same limit, decides.
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxFileBytes) return {std::nullopt, name + ": larger than " + std::to_string(kMaxFileBytes) + " bytes"};
    auto text = FileUtil::ReadFile(file, kMaxFileBytes);
    if (!text) return {std::nullopt, name + ": cannot be read"};
    return Parse(*text, name);
}

} // namespace hideout
