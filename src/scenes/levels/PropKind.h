#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace hideout {

// The furniture and structure a level file can place; each is built from primitives by PropFactory.
enum class PropKind {
    Box,
    Crate,
    Barrel,
    Shelf,
    Sofa,
    Plant,
    Pillar,
    Table,
    Bed,
    Counter,
    Wall,
    Hedge,
    Tree,
    Fence,
    Rock,
    Rug,
    Blocker,
};

// The name used in level files ("crate", "shelf"...).
std::string_view PropKindName(PropKind kind);
std::optional<PropKind> PropKindFromName(std::string_view name);
// Every kind, in declaration order.
std::span<const PropKind> AllPropKinds();

} // namespace hideout
