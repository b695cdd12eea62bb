#pragma once
#include <string_view>

namespace hideout {

// The game's physics and rendering layers.
struct GameLayers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Ground = 8;
    static constexpr int Wall = 9;
    static constexpr int HidingObjects = 10;
    static constexpr int Player = 11;
    static constexpr int Enemy = 12;
    static constexpr int Bullet = 13;
    static constexpr int Ragdoll = 14;
    static constexpr int MovementBlock = 15;

    // The game's name of a layer, or "" for layers the game does not use.
    static std::string_view Name(int layer);
    // -1 for names the game does not use.
    static int FromName(std::string_view name);
};

// Names the game's layers and, when an engine runs, applies the collision matrix to its world.
void RegisterGameLayers();
// Layer pairs that never touch in the current engine's physics world: bullets pass each other and
// the seekers that fire them, and the player's ragdoll bones pass the player's own mover.
void ApplyGameCollisionMatrix();

} // namespace hideout
