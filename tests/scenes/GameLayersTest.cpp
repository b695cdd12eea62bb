/*
 * Checks that registering the game's layers gives each name its fixed number and sets which pairs
 * of layers physics ignores.
 */
#include <gtest/gtest.h>

#include "platform/core/LayerMask.h"
#include "platform/physics/Physics.h"
#include "scenes/GameLayers.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

TEST(GameLayers, NamesAndCollisionMatrixAreSetUp) {
    test::TestEngine t;
    // Names left over from an earlier test in the same process must not make the lookups pass.
    LayerMask::ResetNames();
    RegisterGameLayers();
    const std::pair<const char*, int> names[] = {
        {"Default", 0}, {"UI", 5},     {"Ground", 8},  {"Wall", 9},     {"HidingObjects", 10},
        {"Player", 11}, {"Enemy", 12}, {"Bullet", 13}, {"Ragdoll", 14}, {"MovementBlock", 15}};
    for (const auto& [name, layer] : names) {
        // The engine's table and the game's own lookup are separate calls and have to agree.
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(GameLayers::FromName(name), layer) << name;
    }
    // True means the pair does not collide: bullets pass through each other and enemies, but hit
    // players and walls.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GameLayers::Bullet, GameLayers::Bullet));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GameLayers::Bullet, GameLayers::Enemy));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GameLayers::Player, GameLayers::Ragdoll));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(GameLayers::Bullet, GameLayers::Player));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(GameLayers::Bullet, GameLayers::Wall));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(GameLayers::Ragdoll, GameLayers::Ground));
}

} // namespace
} // namespace hideout
