#pragma once
#include "base/VelaSingleton.h"

namespace hideout {

// A VelaSingleton whose scene object survives scene loads.
template <class T>
class VelaSingletonPersistent : public VelaSingleton<T> {
protected:
    void Init() override { DontDestroyOnLoad(this->gameObject()); }
};

} // namespace hideout
