/*
 * Holds one table of layer numbers and names, read by the lookups in both directions and by the
 * registration, so a new entry reaches all three. The collision pairs are kept apart from it
 * because they belong to an engine's physics world, while the names can be set without one.
 */
#include "scenes/GameLayers.h"

#include <array>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/Physics.h"

namespace hideout {

namespace {

// The size has to match the entries. With too large a size the rest would be filled with layer 0
// and an empty name, and FromName would then answer 0 for an empty name.
constexpr std::array<std::pair<int, std::string_view>, 10> kLayers{{
    {GameLayers::Default, "Default"},
    {GameLayers::UI, "UI"},
    {GameLayers::Ground, "Ground"},
    {GameLayers::Wall, "Wall"},
    {GameLayers::HidingObjects, "HidingObjects"},
    {GameLayers::Player, "Player"},
    {GameLayers::Enemy, "Enemy"},
    {GameLayers::Bullet, "Bullet"},
    {GameLayers::Ragdoll, "Ragdoll"},
    {GameLayers::MovementBlock, "MovementBlock"},
}};

} // namespace

std::string_view GameLayers::Name(int layer) {
    for (const auto& [l, name] : kLayers)
        if (l == layer) return name;
    return {};
}

int GameLayers::FromName(std::string_view name) {
    for (const auto& [l, n] : kLayers)
        if (n == name) return l;
    return -1;
}

void RegisterGameLayers() {
    for (const auto& [layer, name] : kLayers) LayerMask::SetLayerName(layer, std::string(name));
    // Without an engine only the names are set. BuildLevel applies the matrix itself before it
    // creates a level.
    if (Engine::TryCurrent()) ApplyGameCollisionMatrix();
}

void ApplyGameCollisionMatrix() {
    Physics::IgnoreLayerCollision(GameLayers::Bullet, GameLayers::Bullet);
    Physics::IgnoreLayerCollision(GameLayers::Bullet, GameLayers::Enemy);
    Physics::IgnoreLayerCollision(GameLayers::Ragdoll, GameLayers::Player);
}

} // namespace hideout
