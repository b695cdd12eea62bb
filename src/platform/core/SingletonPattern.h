#pragma once
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace hideout {

// Base of the game's scene singletons. At creation the first instance registers and its object
// survives scene loads; a later instance on another object destroys its own object. A destroyed
// instance reads as absent (the registration is a handle).
template <class T>
class SingletonPattern : public Component {
public:
    static T* Instance() { return instance.get(); }
    inline static Ref<T> instance;

protected:
    // The rule of singletons that belong to one scene: the first registers and dies with its
    // scene; a later one on another object destroys its own object.
    void RegisterInThisScene() {
        if (!instance)
            instance = Ref<T>(static_cast<T*>(this));
        else if (instance.get() != this)
            Object::Destroy(gameObject());
    }

    void OnCreate() override {
        if (!instance) {
            instance = Ref<T>(static_cast<T*>(this));
            DontDestroyOnLoad(gameObject());
        } else if (instance->gameObject() != gameObject()) {
            Object::Destroy(gameObject());
        }
    }
};

} // namespace hideout
