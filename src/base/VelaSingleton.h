#pragma once
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace hideout {

// Base of the advertising, analytics, device and promotion components. At creation the first instance registers and runs
// Init(); a later one on another object destroys its own object (and does nothing meanwhile:
// IsInstance() is false for it). A destroyed instance reads as absent.
template <class T>
class VelaSingleton : public Component {
public:
    static T* Instance() { return instance_.get(); }
    bool IsInstance() const { return instance_.get() == this; }

protected:
    virtual void Init() {}

    void OnCreate() override {
        if (!instance_) {
            instance_ = Ref<T>(static_cast<T*>(this));
            Init();
        } else if (instance_.get() != this) {
            Object::Destroy(gameObject());
        }
    }
    void OnDestroy() override {
        if (instance_.get() == this) instance_.reset();
    }

private:
    inline static Ref<T> instance_;
};

} // namespace hideout
