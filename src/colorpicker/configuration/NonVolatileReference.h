#pragma once
#include "colorpicker/configuration/SerializableGuid.h"
#include "platform/core/Component.h"

namespace hideout {

// The fixed id of a persisted component's object, the same on every run; an empty id is replaced
// by a fresh random one when the component is enabled.
class NonVolatileReference : public Component {
public:
    NonVolatileReference() { receivesFrameSteps_ = false; }
    explicit NonVolatileReference(const SerializableGuid& id) : reference(id) { receivesFrameSteps_ = false; }

    SerializableGuid reference;
    // Also fills in an empty id, so a reader waking before this component sees the final one.
    const SerializableGuid& Reference() {
        if (reference == SerializableGuid::Empty()) reference = SerializableGuid::NewRandom();
        return reference;
    }

protected:
    void OnEnable() override { Reference(); }
};

} // namespace hideout
