/*
 * Ties each prop kind to its level-file name through one constant table: both lookups scan it, and
 * the list of all kinds is derived from it at compile time.
 */
#include "scenes/levels/PropKind.h"

#include <array>
#include <utility>

namespace hideout {

namespace {

// Rows follow the enum's order, which AllPropKinds promises. The count must match the rows: 18
// with 17 rows would still compile and add a second Box with an empty name.
constexpr std::array<std::pair<PropKind, std::string_view>, 17> kNames{{
    {PropKind::Box, "box"},
    {PropKind::Crate, "crate"},
    {PropKind::Barrel, "barrel"},
    {PropKind::Shelf, "shelf"},
    {PropKind::Sofa, "sofa"},
    {PropKind::Plant, "plant"},
    {PropKind::Pillar, "pillar"},
    {PropKind::Table, "table"},
    {PropKind::Bed, "bed"},
    {PropKind::Counter, "counter"},
    {PropKind::Wall, "wall"},
    {PropKind::Hedge, "hedge"},
    {PropKind::Tree, "tree"},
    {PropKind::Fence, "fence"},
    {PropKind::Rock, "rock"},
    {PropKind::Rug, "rug"},
    {PropKind::Blocker, "blocker"},
}};

constexpr std::array<PropKind, kNames.size()> kKinds = [] {
    std::array<PropKind, kNames.size()> kinds{};
    for (size_t i = 0; i < kNames.size(); ++i) kinds[i] = kNames[i].first;
    return kinds;
}();

} // namespace

std::string_view PropKindName(PropKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return {};
}

std::optional<PropKind> PropKindFromName(std::string_view name) {
    for (const auto& [k, n] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

std::span<const PropKind> AllPropKinds() { return kKinds; }

} // namespace hideout
