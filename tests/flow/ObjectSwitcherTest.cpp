/*
 * Steps an ObjectSwitcher left and right through a list with one empty entry and checks which
 * object is active after each step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/ObjectSwitcher.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

TEST(ObjectSwitcherTest, StepsWrapAround) {
    test::TestEngine t;
    GameObject* root = GameObject::Create("Switcher");
    auto* sw = root->AddComponent<ObjectSwitcher>();
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(GameObject::Create("Item" + std::to_string(i), root->transform()));
        sw->objects.push_back(items.back());
    }
    // The list is now Item0, empty, Item1, Item2, so the last index is 3.
    sw->objects.insert(sw->objects.begin() + 1, Ref<GameObject>()); // an empty entry is skipped
    t.Frames(1);
    // One digit for each real item: "001" means that only Item2 is active.
    const auto shown = [&] {
        std::string s;
        for (GameObject* go : items) s += go->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100");
    sw->OnLeft(); // wraps to the last entry
    EXPECT_EQ(sw->currentIndex, 3);
    EXPECT_EQ(shown(), "001");
    sw->OnRight();
    EXPECT_EQ(sw->currentIndex, 0);
    // Index 1 holds no object, and Item0 is still switched off.
    sw->OnRight(); // the empty entry: nothing shown
    EXPECT_EQ(shown(), "000");
}

} // namespace
} // namespace hideout
