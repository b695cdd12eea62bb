#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

class GameObject;

// Shows one object of a list at a time; keys A and D step left and right, wrapping.
class ObjectSwitcher : public Component {
public:
    std::vector<Ref<GameObject>> objects; // entries may be empty
    int currentIndex = 0;

    void OnLeft();
    void OnRight();
    void UpdateObjects();

protected:
    void Start() override;
    void Update() override;
};

} // namespace hideout
