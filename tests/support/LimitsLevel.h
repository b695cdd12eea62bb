#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/levels/PropKind.h"

namespace hideout::test {

// A level file at every limit of the format: the largest floor with the smallest tiles, the most
// props, each of the largest size and of every kind in turn, the most spawn points, seekers and
// roam points. Valid: the loader accepts it, and it bakes: the props stand on the highest base
// allowed, so the whole floor below them stays open and the nav mesh has the most walkable area as
// well as every prop to rasterise. Header-only: the scene tests and the benchmark use it.
inline std::string LimitsLevelJson() {
    using nlohmann::json;
    constexpr int kProps = 4000, kSpawns = 64, kSeekers = 16, kRoam = 64;
    json props = json::array();
    const auto kinds = AllPropKinds();
    for (int i = 0; i < kProps; ++i) {
        // Spread over the floor on a fixed pattern, overlapping as they must at this size.
        const double x = -100.0 + (i * 37 % 201), z = -100.0 + (i * 91 % 201);
        props.push_back({{"kind", std::string(PropKindName(kinds[static_cast<size_t>(i) % kinds.size()]))},
                         {"position", {x, 50, z}},
                         {"yaw", (i * 17) % 360},
                         {"size", {100, 100, 100}},
                         {"color", {0.5, 0.4, 0.3}},
                         {"layer", "HidingObjects"}});
    }
    auto point = [](int i) { return json::array({-99.0 + (i * 13 % 199), 0, -99.0 + (i * 29 % 199)}); };
    json spawns = json::array(), seekers = json::array();
    for (int i = 0; i < kSpawns; ++i) spawns.push_back({{"position", point(i)}, {"yaw", 0}});
    for (int s = 0; s < kSeekers; ++s) {
        json roam = json::array();
        for (int r = 0; r < kRoam; ++r) roam.push_back(point(s * kRoam + r));
        seekers.push_back({{"spawn", point(s)}, {"roam", roam}});
    }
    const json level = {
        {"version", 1},
        {"name", "Limits"},
        {"floor", {{"size", {200, 200}}, {"color", {0.5, 0.5, 0.5}}, {"tile", 1e-6}, {"tileColor", {0.4, 0.4, 0.4}}}},
        {"props", props},
        {"spawnPoints", spawns},
        {"light", {{"rotation", {50, -30, 0}}, {"color", {1, 1, 1}}, {"intensity", 10}, {"shadows", true}}},
        {"ambient", {0.4, 0.4, 0.4}},
        {"sky", {0.5, 0.7, 0.9}},
        {"seekers", seekers}};
    return level.dump();
}

} // namespace hideout::test
