/*
 * Steps `currentIndex` through the list and then switches every entry, so the one at the index is
 * the only one left active.
 */
#include "flow/ObjectSwitcher.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace hideout {

void ObjectSwitcher::Start() { UpdateObjects(); }

void ObjectSwitcher::Update() {
    if (Input::GetKeyDown(KeyCode::A)) OnLeft();
    if (Input::GetKeyDown(KeyCode::D)) OnRight();
}

void ObjectSwitcher::OnLeft() {
    // An empty list would make `last` -1 and spoil the index.
    if (objects.empty()) return;
    const int last = static_cast<int>(objects.size()) - 1;
    // With three objects, left from 0 goes to 2, and OnRight takes 2 back to 0.
    currentIndex = currentIndex <= 0 ? last : currentIndex - 1;
    UpdateObjects();
}

void ObjectSwitcher::OnRight() {
    if (objects.empty()) return;
    const int last = static_cast<int>(objects.size()) - 1;
    currentIndex = currentIndex >= last ? 0 : currentIndex + 1;
    UpdateObjects();
}

void ObjectSwitcher::UpdateObjects() {
    for (size_t i = 0; i < objects.size(); ++i)
        if (GameObject* go = objects[i].get()) go->SetActive(static_cast<int>(i) == currentIndex);
}

} // namespace hideout
