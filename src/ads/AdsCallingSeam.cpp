/*
 * Holds one registered facade together with the component that owns it, and answers with a plain
 * default object when either is missing.
 */
#include "ads/AdsCallingSeam.h"

#include "platform/core/Ref.h"

namespace hideout {
namespace {

struct Registration {
    Ref<Component> owner;
    AdsCallingSeam* facade = nullptr;
};
Registration& Registered() {
    static Registration registration;
    return registration;
}

} // namespace

Event<bool>& AdsCallingSeam::onGamePaused() {
    static Event<bool> event;
    return event;
}

AdsCallingSeam& AdsCallingSeam::Current() {
    static AdsCallingSeam none;
    Registration& r = Registered();
    return r.owner && r.facade ? *r.facade : none;
}

void AdsCallingSeam::Use(Component* owner, AdsCallingSeam* facade) {
    // A null owner drops the facade too, so no pointer is kept without an owner to check.
    Registered() = {Ref<Component>(owner), owner ? facade : nullptr};
}

} // namespace hideout
