#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

// How code reaches a collaborator it must not include (one in a folder above it) or one that a
// test stands in for. The collaborator's interface derives from Seam<Interface> and declares
//
//     static Interface& Live();
//
// its live default, defined by the folder that implements it. Current() is the implementation a
// component registered with Use(owner, impl), or Live() when none is registered. The registration
// is a handle on its owner, so it ends when the owner is destroyed or calls Use(nullptr, nullptr).
template <class I>
class Seam {
public:
    static I& Current() {
        Registration& r = Registered();
        return r.owner && r.impl ? *r.impl : I::Live();
    }
    // An implementation is registered (Current() is not the live default).
    static bool IsRegistered() {
        Registration& r = Registered();
        return r.owner && r.impl;
    }
    static void Use(Component* owner, I* impl) { Registered() = {Ref<Component>(owner), owner ? impl : nullptr}; }

protected:
    ~Seam() = default;

private:
    struct Registration {
        Ref<Component> owner;
        I* impl = nullptr;
    };
    static Registration& Registered() {
        static Registration registration;
        return registration;
    }
};

} // namespace hideout
