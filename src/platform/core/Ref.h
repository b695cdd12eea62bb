#pragma once
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace hideout {

// Handle to an object or component that reads as empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : token_(target ? target->token() : nullptr), ptr_(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return token_ && token_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }

    // Two handles are equal when they name the same live object; all empty handles are equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Dynamic cast through the handle: empty when the target is gone or of another type.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    std::shared_ptr<ObjectToken> token_;
    T* ptr_ = nullptr;
};

} // namespace hideout
