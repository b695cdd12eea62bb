/*
 * Plays a seeded match in a fresh engine at a fixed 60 frames a second and gathers what happened
 * into a MatchResult. A strategy's stages run one after another: the stage's own script goes
 * through one ScriptPlayer, while aimed touches are turned into small scripts at the moment they
 * fall due, because their screen points depend on what is drawn then. Results come from two sides:
 * a trace sink catches death, win, snap and shots as they are reported, and the loop samples the
 * hide score after each step. A non-empty failure text ends the match.
 */
#include "balance/BalanceMatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "cameras/BrushPainter.h"
#include "cameras/PaintingCamera.h"
#include "match/GameMode.h"
#include "match/HideScore.h"
#include "match/ThirdPersonController.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/KeyCode.h"
#include "platform/runner/InputScript.h"
#include "platform/runner/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "scenes/AssetPath.h"
#include "scenes/GameScenes.h"
#include "scenes/levels/LevelLoader.h"

namespace hideout::balance {

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The interface as drawn this frame: a point is covered where any visible graphic is.
class DrawnInterface {
public:
    // Layout is updated before the nodes are collected, so the rectangles are those of this
    // moment. Nodes with no visible alpha are dropped, and so are those whose transform has no
    // inverse, since Covers needs one.
    DrawnInterface() {
        UiSystem* ui = UiSystem::Current();
        if (!ui) return;
        ui->UpdateLayout();
        for (Canvas* canvas : ui->SortedCanvases()) ui->CollectNodes(canvas, nodes_);
        std::erase_if(nodes_, [](const UiNode& n) {
            return !(n.alpha * n.graphic->color.a * n.graphic->tint().a > 0.0f) || !n.frame.toScreen.invertible();
        });
    }
    // The point is taken back into the graphic's own space, so a turned or scaled graphic is
    // tested by its true shape rather than by its bounding box on screen.
    bool Covers(const Vector2& p) const {
        for (const UiNode& n : nodes_) {
            if (p.x < n.clip[0] || p.y < n.clip[1] || p.x > n.clip[2] || p.y > n.clip[3]) continue;
            const Vector2 local = n.frame.toScreen.inverse().MultiplyPoint(p);
            const Rect& r = n.frame.rect;
            if (local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax()) return true;
        }
        return false;
    }

private:
    std::vector<UiNode> nodes_;
};

// Screen points (bottom-left origin) on a grid, clear of the interface, that the test accepts.
template <typename Accept>
std::vector<Vector2> ClearPoints(float step, Accept accept) {
    // Points start half a step in: at 1280x720 a step of 16 gives x = 8, 24 ... 1272 and 45 rows,
    // 3600 points in all. The interface is tested first, so accept runs just for points clear of
    // it.
    const DrawnInterface ui;
    std::vector<Vector2> out;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (float y = step * 0.5f; y < h; y += step)
        for (float x = step * 0.5f; x < w; x += step)
            if (const Vector2 p(x, y); !ui.Covers(p) && accept(p)) out.push_back(p);
    return out;
}

// The list must not be empty, as the result of min_element is dereferenced; callers check first.
// On a tie the earlier point wins, which is the lower one, then the one further left.
Vector2 Nearest(const std::vector<Vector2>& points, const Vector2& to) {
    return *std::min_element(points.begin(), points.end(), [&](const Vector2& a, const Vector2& b) {
        return Vector2::Distance(a, to) < Vector2::Distance(b, to);
    });
}

std::string Point(const Vector2& p) {
    // Scripts count from the top-left corner.
    return "[" + std::to_string(p.x) + "," + std::to_string(Screen::height() - p.y) + "]";
}

std::string Drag(const Vector2& from, const Vector2& to, double seconds) {
    return "{\"t\":0,\"drag\":[" + Point(from) + "," + Point(to) + "],\"for\":" + std::to_string(seconds) + "}\n";
}

// The touch as script lines at the points found now; an error text when there is no such point.
std::string AimedScript(const AimedTouch& touch, std::string& error) {
    // For view touches, `at` is a fraction of the screen from the top-left corner, so y is flipped
    // here. On 1280x720, (0.78, 0.56) becomes (998.4, 316.8), and the nearest grid point, if
    // clear, is (1000, 312).
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const Vector2 wanted(touch.at.x * screen.x, (1.0f - touch.at.y) * screen.y);
    if (touch.kind == AimedTouch::Kind::DragView) {
        const std::vector<Vector2> free = ClearPoints(16.0f, [](const Vector2&) { return true; });
        if (free.empty()) {
            error = "no spot of the game view clear of the interface to drag from";
            return {};
        }
        const Vector2 from = Nearest(free, wanted);
        // `by` also counts downwards, hence the minus. A `by` of -0.66 across 1280 pixels moves
        // 844.8 to the left. Just the start has to be clear of the interface; the end is not
        // tested.
        return Drag(from, from + Vector2(touch.by.x * screen.x, -touch.by.y * screen.y), touch.seconds);
    }
    GameObject* cameraObject = GameObject::Find("PaintCamera");
    PaintingCamera* paint = cameraObject ? cameraObject->GetComponent<PaintingCamera>() : nullptr;
    if (!paint) {
        error = "no paint camera to aim with";
        return {};
    }
    if (touch.kind == AimedTouch::Kind::SampleView) {
        const std::vector<Vector2> free =
            ClearPoints(16.0f, [&](const Vector2& p) { return paint->StartsOffCharacter(p); });
        if (free.empty()) {
            error = "no spot of the game view clear of the interface to sample";
            return {};
        }
        const Vector2 p = Nearest(free, wanted);
        // Down in one frame, up in the next: one sample.
        const std::string at = ",\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(screen.y - p.y) + "}\n";
        // The first frame reaches 1/60 = 0.0167 s into this script and the second 0.033 s, so the
        // release at 0.02 falls in the second.
        return "{\"t\":0,\"touch\":\"down\"" + at + "{\"t\":0.02,\"touch\":\"up\"" + at;
    }
    const std::vector<Vector2> body = ClearPoints(6.0f, [&](const Vector2& p) { return !paint->StartsOffCharacter(p); });
    if (body.empty()) {
        error = "the character shows nowhere clear of the interface to paint";
        return {};
    }
    Vector2 lo = body.front(), hi = body.front(), sum;
    for (const Vector2& p : body) {
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
        sum = sum + p;
    }
    // The mean of the visible body points can lie off the body, between the legs for instance, so
    // both ends snap to a real body point. Here `at` is a fraction of the visible body's box,
    // measured from the middle with y upwards: 0.35 on a body 200 pixels tall aims 70 pixels above
    // the middle.
    const Vector2 middle = sum / static_cast<float>(body.size());
    const Vector2 from = Nearest(body, middle);
    const Vector2 to = Nearest(body, middle + Vector2(touch.at.x * (hi.x - lo.x), touch.at.y * (hi.y - lo.y)));
    return Drag(from, to, touch.seconds);
}

ScriptPlayer Player(const std::string& script, const char* name, std::string& error) {
    ScriptParseResult parsed =
        ParseInputScript(script, name, [](std::string_view key) { return KeyCodeFromName(key).has_value(); });
    // An earlier error is kept, so the first cause is the one reported.
    if (!parsed.ok() && error.empty()) error = parsed.error;
    return ScriptPlayer(std::move(parsed.actions));
}

} // namespace

int SpawnCount(const std::string& level) {
    const auto file = AssetPath("levels/" + level + ".json");
    if (!file) return 1;
    const LevelLoadResult loaded = LevelLoader::LoadFile(*file);
    return loaded.ok() ? std::max<int>(1, static_cast<int>(loaded.level->spawnPoints.size())) : 1;
}

// Set up as the headless runner sets up a run.
MatchResult PlayMatch(const std::string& level, const Strategy& strategy, uint64_t seed, int spawn,
                      const std::filesystem::path& data, double seconds) {
    MatchResult r;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    // The folder is emptied and set before the spawn index is saved, and the seed is set before
    // the scene loads, so that loading already draws from it.
    DataFolder::SetOverride(data);
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetInt("PlayerSpawnIndex", spawn);
    PlayerPrefs::Save();
    PlayerPrefs::ResetForTests();
    Random::InitState(seed);
    Screen::SetSize(1280, 720);
    {
        Engine engine;
        RegisterGameScenes(engine);
        // The sink holds references to r, so it is removed before this function returns. Positions
        // that are missing or malformed become NaN, which the report's overlay skips.
        Trace::SetSink([&](std::string_view ev, const nlohmann::ordered_json& fields) {
            auto ground = [](const nlohmann::ordered_json& p) {
                return p.is_array() && p.size() == 3 && p[0].is_number() && p[2].is_number()
                           ? Vector2(p[0].get<float>(), p[2].get<float>())
                           : Vector2(NAN, NAN);
            };
            if (ev == "player_died" && !r.died) {
                r.died = true;
                r.deathTime = Time::unscaledTimeAsDouble();
                r.deathAt = ground(fields.value("position", nlohmann::ordered_json()));
            } else if (ev == "player_win") {
                r.won = true;
            } else if (ev == "placement" && fields.value("what", "") == "snap") {
                r.snapped = true;
            } else if (ev == "shot") {
                r.shotsFrom.push_back(ground(fields.value("from", nlohmann::ordered_json())));
            }
        });
        ScriptedInput scripted(engine);
        engine.LoadScene(level);
        size_t stage = 0, nextAimed = 0;
        double stageStart = 0, aimedStart = 0;
        ScriptPlayer player = Player(strategy.stages[0].script, strategy.name, r.failure), aimed;
        Contributions sum;
        int64_t counted = 0;
        std::optional<Vector3> last;
        // At the limit of 125 s this is 7500 frames; a longer `seconds` is cut to that.
        const int64_t frames = std::llround(std::min(seconds, kLongestMatch) / kFrame);
        for (int64_t i = 0; i < frames && !r.died && !r.won && r.failure.empty() && !engine.quitRequested(); ++i) {
            scripted.BeginFrame();
            const double now = Time::unscaledTimeAsDouble(), frameEnd = now + kFrame;
            const Stage& current = strategy.stages[stage];
            // The next stage waits until the script and its aimed touches are all done. With
            // untilSnapped, a snap holds the strategy in its current stage, so the remaining wall
            // drags are not played.
            if (player.Finished() && aimed.Finished() && nextAimed == current.aimed.size() &&
                stage + 1 < strategy.stages.size() && !(strategy.untilSnapped && r.snapped)) {
                ++stage;
                nextAimed = 0;
                stageStart = now;
                player = Player(strategy.stages[stage].script, strategy.name, r.failure);
            }
            const Stage& playing = strategy.stages[stage];
            // Times count from the stage's start and are compared with the end of the frame, so
            // input due within a frame arrives before that frame is stepped. The 1e-9 absorbs
            // rounding when a touch falls exactly on a frame's end. At most one touch starts per
            // frame.
            if (nextAimed < playing.aimed.size() && frameEnd - stageStart + 1e-9 >= playing.aimed[nextAimed].t) {
                const std::string script = AimedScript(playing.aimed[nextAimed++], r.failure);
                // This replaces the earlier touch's player, so a stage's times must leave each
                // touch room to finish before the next.
                if (r.failure.empty()) aimed = Player(script, strategy.name, r.failure);
                aimedStart = now;
            }
            player.Advance(frameEnd - stageStart, scripted);
            aimed.Advance(frameEnd - aimedStart, scripted);
            engine.Step(kFrame);
            if (!scripted.failure().empty()) {
                r.failure = scripted.failure();
                break;
            }
            GameMode* mode = GameMode::Instance();
            ThirdPersonController* character = mode ? mode->player.get() : nullptr;
            GameObject* scoreObject = GameObject::Find("HideScore");
            HideScore* score = scoreObject ? scoreObject->GetComponent<HideScore>() : nullptr;
            // The frame in which the match is decided is left out, as are frames without a score,
            // and the means divide by the frames counted here.
            if (!score || r.died || r.won) continue;
            sum.pose += score->poseContribution;
            sum.paint += score->paintContribution;
            sum.env += score->envContribution;
            sum.enemy += score->enemyContribution;
            sum.placement += score->placementContribution;
            sum.total += score->totalHideScore;
            ++counted;
            if (character) {
                const Vector3 at = character->transform()->position();
                if (last) r.moved += std::hypot(at.x - last->x, at.z - last->z);
                last = at;
            }
        }
        if (counted > 0) {
            const double n = static_cast<double>(counted);
            r.mean = {sum.pose / n, sum.paint / n, sum.env / n, sum.enemy / n, sum.placement / n, sum.total / n};
        }
        // The painter belongs to the running scene, so its strokes are read while the engine still
        // exists.
        if (GameMode* mode = GameMode::Instance())
            if (GameObject* paint = mode->paintComponent.get())
                if (auto* painter = paint->GetComponent<BrushPainter>()) r.strokes = painter->strokes();
        Trace::SetSink(nullptr);
    }
    PlayerPrefs::ResetForTests();
    // If both events were reported, the death decides.
    if (r.died) r.won = false;
    return r;
}

} // namespace hideout::balance
