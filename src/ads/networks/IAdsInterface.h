#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout::Vela::Core {

// What the three network adapters offer for interstitials.
class IAdsInterface {
public:
    virtual ~IAdsInterface() = default;
    virtual bool IsInterstitialLoaded() = 0;
    virtual void ShowInterstitial() = 0;
    // Starts the network's package and its first loads.
    virtual void Initialize() = 0;
    // The adapter's class name, as the network order is logged.
    virtual std::string_view ClassName() const = 0;
};

// A network adapter held through its component: reads as empty once the component is destroyed.
class AdNetworkRef {
public:
    AdNetworkRef() = default;
    template <class T>
    AdNetworkRef(T* adapter) : component_(adapter), network_(adapter) {}

    IAdsInterface* get() const { return component_ ? network_ : nullptr; }
    IAdsInterface* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const AdNetworkRef& other) const { return get() == other.get(); }
    // The class name, or "null" for an empty handle.
    std::string_view Name() const { return get() ? get()->ClassName() : std::string_view("null"); }

private:
    Ref<Component> component_;
    IAdsInterface* network_ = nullptr;
};

} // namespace hideout::Vela::Core
