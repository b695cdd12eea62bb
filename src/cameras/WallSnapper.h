#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

class Transform;

// Level set-up aid: places one object flat against the front of one wall when first run.
class WallSnapper : public Component {
public:
    Ref<Transform> objectToSnap;
    Ref<Transform> wall;

    // Exact for walls whose forward is a world z direction (uses world-axis bounds along z).
    void SnapToWall();

protected:
    void Start() override { SnapToWall(); }
};

} // namespace hideout
