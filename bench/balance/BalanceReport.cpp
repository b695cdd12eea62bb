/*
 * Turns the summaries and positions of a balance run into a single HTML page with inline SVG, plus
 * a picture per level where rendering works. WriteReport checks the folder, builds the chart and
 * table from the same flat list of cases, then adds a top view per level. Picture, outline and
 * overlay share one TopViewFrame, which Mapper converts from level metres to page units, so that
 * they line up. The page is built in memory and written last. MissingTraits and CheckReportFolder
 * can also be called on their own.
 */
#include "balance/BalanceReport.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "balance/TopView.h"
#include "platform/core/FileUtil.h"
#include "scenes/AssetPath.h"
#include "scenes/levels/LevelLoader.h"

namespace hideout::balance {

namespace {

// One page unit is one picture pixel, so the rendered image and the shapes drawn over it need no
// further scaling.
constexpr int kView = 640; // top view side, in picture pixels and page units
const char* const kStrategyColours[] = {"#8e99ab", "#3a9bdc", "#f2a541", "#d35fb7", "#52b788", "#2d6a4f", "#e76f51", "#6c63ff"};

// Covers text and attributes in double quotes; a single quote passes unchanged, so attributes
// built from this must use double quotes.
std::string Html(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The dash is an HTML entity, so the result goes into the page as it is; passing it through Html
// would show the entity's code instead.
std::string Number(double v, int decimals) {
    if (!std::isfinite(v)) return "&ndash;";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Colours repeat after the eighth strategy, so the ninth shares the first one's.
const char* Colour(size_t strategy) { return kStrategyColours[strategy % std::size(kStrategyColours)]; }

// Win rate per level and strategy: one group of bars a level.
std::string WinChart(const std::vector<std::string>& levels, const std::vector<Strategy>& strategies,
                     const std::vector<CaseSummary>& cases) {
    // Sizes are in pixels. Six strategies make a group 6 * (18 + 4) = 132 high, and three levels a
    // chart 10 + 3 * (132 + 22) + 30 = 502 high; the last 30 hold the axis labels.
    const int bar = 18, gap = 4, groupGap = 22, left = 110, plot = 520, top = 10;
    const int groupHeight = static_cast<int>(strategies.size()) * (bar + gap);
    const int height = top + static_cast<int>(levels.size()) * (groupHeight + groupGap) + 30;
    std::string s = "<svg class=\"chart\" id=\"win-chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(left + plot + 70) + "\" height=\"" + std::to_string(height) + "\">\n";
    // Grid lines stand at 0, 25, 50, 75 and 100 %: 25 % lies at 110 + 520 * 25 / 100 = 240.
    for (int p = 0; p <= 100; p += 25) {
        const int x = left + plot * p / 100;
        s += "<line x1=\"" + std::to_string(x) + "\" y1=\"" + std::to_string(top) + "\" x2=\"" + std::to_string(x) +
             "\" y2=\"" + std::to_string(height - 24) + "\" stroke=\"#ccd\" stroke-width=\"1\"/>";
        s += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(height - 8) +
             "\" text-anchor=\"middle\" class=\"axis\">" + std::to_string(p) + " %</text>\n";
    }
    for (size_t l = 0; l < levels.size(); ++l) {
        const int y0 = top + static_cast<int>(l) * (groupHeight + groupGap);
        s += "<text x=\"" + std::to_string(left - 10) + "\" y=\"" + std::to_string(y0 + groupHeight / 2 + 5) +
             "\" text-anchor=\"end\" class=\"level\">" + Html(levels[l]) + "</text>\n";
        for (size_t k = 0; k < strategies.size(); ++k) {
            // Cases are laid out level by level: with six strategies, level 1 and strategy 2 is
            // entry 8. The list must hold an entry for each pair, as the index is not checked.
            const CaseSummary& c = cases[l * strategies.size() + k];
            // A NaN rate, when no match was played, gets a bar of no length, while its label still
            // shows a dash through Number.
            const double rate = std::isfinite(c.winRate) ? c.winRate : 0.0;
            const int y = y0 + static_cast<int>(k) * (bar + gap);
            // A rate of 62.5 % gives a bar of 325 pixels out of 520.
            const int w = static_cast<int>(std::lround(plot * rate / 100.0));
            s += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
                 "\" height=\"" + std::to_string(bar) + "\" fill=\"" + Colour(k) + "\"><title>" + Html(levels[l]) + ", " +
                 Html(strategies[k].name) + ": " + Number(c.winRate, 1) + " % of " + std::to_string(c.matches) +
                 "</title></rect>";
            s += "<text x=\"" + std::to_string(left + w + 6) + "\" y=\"" + std::to_string(y + bar - 4) + "\" class=\"value\">" +
                 Number(c.winRate, 0) + "</text>\n";
        }
    }
    s += "</svg>\n<div class=\"legend\">";
    for (size_t k = 0; k < strategies.size(); ++k)
        s += "<span><i style=\"background:" + std::string(Colour(k)) + "\"></i>" + Html(strategies[k].name) + "</span>";
    return s + "</div>\n";
}

// A contribution cell; a 0 where the strategy should earn something stands out.
std::string Cell(double v, bool expected) {
    // 0.0005 is half of the last digit shown, so a value that would print as 0.000 is styled as a
    // zero.
    const char* kind = v > 0.0005 ? "" : expected ? " class=\"missing\"" : " class=\"zero\"";
    return "<td" + std::string(kind) + ">" + Number(v, 3) + "</td>";
}

std::string Table(const std::vector<std::string>& levels, const std::vector<Strategy>& strategies,
                  const std::vector<CaseSummary>& cases) {
    std::string s = "<table>\n<tr><th>level</th><th>strategy</th><th>matches</th><th>win %</th><th>median death s</th>"
                    "<th>failed</th><th>pose</th><th>paint</th><th>env</th><th>enemy</th><th>placement</th>"
                    "<th>hide score</th><th>walked m</th><th>strokes in</th><th>snapped in</th></tr>\n";
    for (size_t l = 0; l < levels.size(); ++l)
        for (size_t k = 0; k < strategies.size(); ++k) {
            const CaseSummary& c = cases[l * strategies.size() + k];
            // The trait bits decide which zeros are marked as missing. Env, enemy and the total
            // pass false, since no trait stands for them, and a zero there is merely greyed.
            const unsigned traits = strategies[k].traits;
            s += "<tr><td>" + Html(levels[l]) + "</td><td>" + Html(strategies[k].name) + "</td><td>" +
                 std::to_string(c.matches) + "</td><td>" + Number(c.winRate, 1) + "</td><td>" + Number(c.medianDeath, 1) +
                 "</td><td>" + std::to_string(c.failed) + "</td>" + Cell(c.mean.pose, traits & kPose) +
                 Cell(c.mean.paint, traits & kPaint) + Cell(c.mean.env, false) + Cell(c.mean.enemy, false) +
                 Cell(c.mean.placement, traits & kPlacement) + Cell(c.mean.total, false) + "<td>" +
                 Number(c.moved, 1) + "</td><td>" + std::to_string(c.painted) + "</td><td>" + std::to_string(c.snapped) +
                 "</td></tr>\n";
        }
    return s + "</table>\n";
}

struct Mapper {
    TopViewFrame f;
    // With the centre at 0 and a half extent of 10, x = -10 maps to 0 and x = 5 to 15 / 20 * 640 =
    // 480.
    double U(float x) const { return (x - f.centreX + f.halfExtent) / (2.0 * f.halfExtent) * kView; }
    // Page y runs down while z runs up, so z is subtracted: in the same frame, z = 5 maps to 5 /
    // 20 * 640 = 160.
    double V(float z) const { return (f.centreZ + f.halfExtent - z) / (2.0 * f.halfExtent) * kView; }
};

// The level file's floor and props from above, for when the renderer could not draw it.
std::string Outline(const std::string& level, const Mapper& m) {
    // A level that cannot be found or read gives an empty outline, and the view is left with its
    // plain background.
    const auto file = AssetPath("levels/" + level + ".json");
    const LevelLoadResult loaded = file ? LevelLoader::LoadFile(*file) : LevelLoadResult{};
    if (!file || !loaded.ok()) return {};
    // Channels are clamped because a value outside 0 to 1 would not fit two hex digits; the cast
    // cuts off the fraction, so 0.5 becomes 127, or 7f.
    auto colour = [](const Color& c) {
        char text[16];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::clamp(c.r, 0.0f, 1.0f) * 255),
                      static_cast<int>(std::clamp(c.g, 0.0f, 1.0f) * 255), static_cast<int>(std::clamp(c.b, 0.0f, 1.0f) * 255));
        return std::string(text);
    };
    const LevelData& d = *loaded.level;
    // Page units per metre: a half extent of 10 gives 640 / 20 = 32.
    const double scale = kView / (2.0 * m.f.halfExtent);
    // The floor is centred on the origin and its size.y runs along z, so its top-left corner on
    // the page is at (-x/2, +z/2).
    std::string s = "<rect x=\"" + Number(m.U(-d.floor.size.x / 2), 1) + "\" y=\"" + Number(m.V(d.floor.size.y / 2), 1) +
                    "\" width=\"" + Number(d.floor.size.x * scale, 1) + "\" height=\"" + Number(d.floor.size.y * scale, 1) +
                    "\" fill=\"" + colour(d.floor.color) + "\"/>\n";
    // Each box is drawn around its own origin, and SVG applies the rightmost transform first: the
    // box turns about its centre and is then moved into place. Later props cover earlier ones.
    for (const PropData& p : d.props) {
        // Yaw turns clockwise seen from above; the page's y runs down, so the turn keeps its sign.
        s += "<rect x=\"" + Number(-p.size.x * scale / 2, 1) + "\" y=\"" + Number(-p.size.z * scale / 2, 1) + "\" width=\"" +
             Number(p.size.x * scale, 1) + "\" height=\"" + Number(p.size.z * scale, 1) + "\" fill=\"" + colour(p.color) +
             "\" stroke=\"#333\" stroke-width=\"0.5\" transform=\"translate(" + Number(m.U(p.position.x), 1) + " " +
             Number(m.V(p.position.z), 1) + ") rotate(" + Number(p.yaw, 1) + ")\"><title>" + Html(p.name) + "</title></rect>\n";
    }
    return s;
}

// Deaths counted on a 1-m grid, blurred, warmer where more players died; shots as dots on a
// half-metre grid, larger where more were fired from.
std::string Overlay(const LevelPositions& pos, const Mapper& m, const std::string& blur) {
    std::map<std::pair<int, int>, int> deaths, shots;
    // Floor rather than a plain cast, which would round towards zero and merge the cells on both
    // sides of it: -0.3 belongs to cell -1, not 0. A NaN position has no cell and is skipped.
    for (const Vector2& p : pos.deaths)
        if (std::isfinite(p.x) && std::isfinite(p.y)) ++deaths[{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))}];
    for (const Vector2& p : pos.shotsFrom)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            ++shots[{static_cast<int>(std::floor(p.x * 2)), static_cast<int>(std::floor(p.y * 2))}];
    // Heat is relative to the level's fullest cell, so colours cannot be compared between levels.
    int most = 1;
    for (const auto& [cell, n] : deaths) most = std::max(most, n);
    const double metre = kView / (2.0 * m.f.halfExtent);
    std::string s = "<g class=\"deaths\" filter=\"url(#" + blur + ")\">\n";
    for (const auto& [cell, n] : deaths) {
        // A cell with 1 death where the fullest has 5 gets f = 0.2, hue 44 and opacity 0.55; the
        // fullest gets hue 0, red, at 0.95.
        const double f = static_cast<double>(n) / most;
        // A rect is placed by its upper-left corner, and the upper edge on the page is the cell's
        // larger z, hence the + 1.
        s += "<rect x=\"" + Number(m.U(static_cast<float>(cell.first)), 1) + "\" y=\"" +
             Number(m.V(static_cast<float>(cell.second + 1)), 1) + "\" width=\"" + Number(metre, 1) + "\" height=\"" +
             Number(metre, 1) + "\" fill=\"hsl(" + Number(55.0 * (1.0 - f), 0) + ",100%,50%)\" fill-opacity=\"" +
             Number(0.45 + 0.5 * f, 2) + "\"><title>" + std::to_string(n) + " deaths</title></rect>\n";
    }
    s += "</g>\n<g class=\"shots\">\n";
    // The dot sits at the middle of its half-metre cell: x = 1.3 falls in cell 2, drawn at 2.5 / 2
    // = 1.25. The root keeps busy cells from swamping the view: 1 shot gives radius 3.5, 4 shots 5
    // and 16 shots 8.
    for (const auto& [cell, n] : shots)
        s += "<circle cx=\"" + Number(m.U((cell.first + 0.5f) / 2), 1) + "\" cy=\"" + Number(m.V((cell.second + 0.5f) / 2), 1) +
             "\" r=\"" + Number(2.0 + 1.5 * std::sqrt(static_cast<double>(n)), 1) +
             "\" fill=\"#1d4ed8\" fill-opacity=\"0.55\" stroke=\"#fff\" stroke-width=\"0.8\"><title>" + std::to_string(n) +
             " shots</title></circle>\n";
    return s + "</g>\n";
}

} // namespace

std::string MissingTraits(const Strategy& strategy, const CaseSummary& c) {
    // With no match played the means say nothing about the strategy, so nothing is listed.
    if (c.matches - c.failed <= 0) return {};
    // Paint also needs a match in which strokes landed, so a paint contribution above 0 is not
    // enough by itself. The names below must stay in the same order as these checks.
    const std::pair<unsigned, bool> checks[] = {{kPose, c.mean.pose > 0},
                                                {kPaint, c.mean.paint > 0 && c.painted > 0},
                                                {kPlacement, c.mean.placement > 0},
                                                {kMoves, c.moved > 0}};
    const char* names[] = {"pose", "paint", "placement", "walking"};
    std::string out;
    for (size_t i = 0; i < std::size(checks); ++i)
        if ((strategy.traits & checks[i].first) && !checks[i].second) out += (out.empty() ? "" : ", ") + std::string(names[i]);
    return out;
}

std::string CheckReportFolder(const std::filesystem::path& dir) {
    const std::string name = dir.string();
    if (name.empty()) return "the report folder is empty";
    std::error_code ec;
    // The calls that take ec report failure through it instead of throwing, and a path that cannot
    // be examined counts as absent.
    const std::filesystem::path parent = dir.parent_path();
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
        return "cannot write the report in " + name + ": " + std::make_error_code(std::errc::no_such_file_or_directory).message();
    const bool exists = std::filesystem::exists(dir, ec);
    if (exists && !std::filesystem::is_directory(dir, ec))
        return "cannot write the report in " + name + ": " + std::make_error_code(std::errc::not_a_directory).message();
    // A folder that exists must itself be writable; otherwise its parent must be, since the folder
    // will be made there. A bare relative name has an empty parent, which stands for the current
    // folder.
    const std::filesystem::path writable = exists ? dir : (parent.empty() ? std::filesystem::path(".") : parent);
    // Making entries in a folder needs both write and search permission.
    if (access(writable.c_str(), W_OK | X_OK) != 0)
        return "cannot write the report in " + name + ": " + std::make_error_code(std::errc::permission_denied).message();
    return {};
}

std::string WriteReport(const std::filesystem::path& dir, const std::vector<std::string>& levels,
                        const std::vector<Strategy>& strategies, const std::vector<CaseSummary>& cases,
                        const std::vector<LevelPositions>& positions, int matchesPerCase, long seed) {
    if (std::string error = CheckReportFolder(dir); !error.empty()) return error;
    std::error_code ec;
    // Makes just the last part of the path, which is enough because the check above requires the
    // parent. A folder that already exists is not an error.
    std::filesystem::create_directory(dir, ec);
    if (ec) return "cannot write the report in " + dir.string() + ": " + ec.message();
    // mkdtemp writes the real name over the X's, so this has to be a writable array. The folder
    // holds the data of the top-view renders and keeps it out of the report.
    char scratch[] = "/tmp/hideout-report-XXXXXX";
    if (!mkdtemp(scratch)) return "cannot make a scratch folder for the top views";

    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>hideout balance</title>\n<style>\n"
        "body{font-family:sans-serif;margin:24px;color:#223;max-width:1400px}h2{margin-top:36px}\n"
        "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #ccd;padding:3px 8px;text-align:right}\n"
        "td:nth-child(-n+2),th:nth-child(-n+2){text-align:left}td.zero{color:#99a}td.missing{color:#fff;background:#c0392b;font-weight:bold}\n"
        ".axis,.value{font-size:11px;fill:#556}.level{font-size:13px;font-weight:bold}\n"
        ".legend span{margin-right:16px;font-size:13px}.legend i{display:inline-block;width:12px;height:12px;margin-right:5px}\n"
        ".views{display:flex;flex-wrap:wrap;gap:24px}.views figure{margin:0}figcaption{font-size:13px;margin-top:4px}\n"
        ".swatch{display:inline-block;width:11px;height:11px;vertical-align:middle}\n"
        "</style></head><body>\n<h1>Balance</h1>\n<p>" +
        std::to_string(matchesPerCase) + " seeded matches per level and strategy (seeds " + std::to_string(seed) + " to " +
        std::to_string(seed + matchesPerCase - 1) +
        ", match k from spawn point k). A match lasts until the player dies or wins.</p>\n"
        "<h2>Win rate</h2>\n" +
        WinChart(levels, strategies, cases) +
        "<h2>Hide score</h2>\n<p>Mean of each contribution to the hide score while the match is open, the metres "
        "walked, and in how many matches brush strokes landed on the character or it snapped to a wall. A red 0 is a "
        "contribution the strategy is there to earn and never does: its script misses.</p>\n" +
        Table(levels, strategies, cases) +
        "<h2>Levels from above</h2>\n<p>Where players died, over every strategy, counted a square metre at a time "
        "(<span class=\"swatch\" style=\"background:hsl(55,100%,50%)\"></span> one death to "
        "<span class=\"swatch\" style=\"background:hsl(0,100%,50%)\"></span> the most in the level), and where seekers "
        "fired from (<span class=\"swatch\" style=\"background:#1d4ed8;border-radius:50%\"></span> larger: more shots). "
        "Seekers stand at their starts; +x is to the right, +z up.</p>\n<div class=\"views\">\n";
    for (size_t l = 0; l < levels.size(); ++l) {
        Mapper m;
        // The frame is filled in before it is used: the renderer and Mapper must see the same one,
        // or deaths and shots would be drawn in the wrong places.
        LevelFrame(levels[l], m.f);
        const std::string png = "top-" + levels[l] + ".png";
        // An empty text means the picture was written. Otherwise the outline takes its place and
        // the text goes into the caption, so a failed render does not stop the report.
        const std::string rendered = RenderTopView(levels[l], m.f, kView, dir / png, std::filesystem::path(scratch) / "data");
        const LevelPositions& pos = positions[l];
        // All the figures share one document, so the blur filter's id carries the level name;
        // Overlay is given the same id to refer to.
        page += "<figure class=\"top-view\" id=\"top-" + Html(levels[l]) + "\">\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                std::to_string(kView) + "\" height=\"" + std::to_string(kView) + "\" viewBox=\"0 0 " + std::to_string(kView) +
                " " + std::to_string(kView) +
                "\">\n<defs><filter id=\"blur-" + levels[l] + "\" x=\"-10%\" y=\"-10%\" width=\"120%\" height=\"120%\"><feGaussianBlur "
                "stdDeviation=\"4\"/></filter></defs>\n";
        // The picture a little darker, so that the heat stands out on any floor.
        if (rendered.empty())
            page += "<image href=\"" + Html(png) + "\" x=\"0\" y=\"0\" width=\"" + std::to_string(kView) + "\" height=\"" +
                    std::to_string(kView) + "\"/>\n<rect width=\"100%\" height=\"100%\" fill=\"#000\" fill-opacity=\"0.3\"/>\n";
        else
            page += "<rect width=\"100%\" height=\"100%\" fill=\"#dde\"/>\n" + Outline(levels[l], m);
        // The overlay comes after the picture or outline because SVG paints in order. The caption
        // counts all recorded positions, including those the overlay skips as not finite.
        page += Overlay(pos, m, "blur-" + levels[l]) + "</svg>\n<figcaption><b>" + Html(levels[l]) + "</b>: " + std::to_string(pos.deaths.size()) +
                " deaths, " + std::to_string(pos.shotsFrom.size()) + " shots" +
                (rendered.empty() ? std::string() : " (outline from the level file: " + Html(rendered) + ")") +
                "</figcaption>\n</figure>\n";
    }
    page += "</div>\n</body></html>\n";
    // Removed before the page is written, so that a failed write does not leave the scratch folder
    // behind. An error here is ignored.
    std::filesystem::remove_all(scratch, ec);
    // Written last, when the pictures it links to are done. The links are bare file names, so the
    // report folder can be moved as a whole.
    if (!FileUtil::WriteFileAtomic(dir / "index.html", page)) return "cannot write " + (dir / "index.html").string();
    return {};
}

} // namespace hideout::balance
