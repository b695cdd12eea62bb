#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Ref.h"

namespace hideout {

// A list of objects, oldest first, that forgets each one when it is destroyed: the screens of a
// kind open now, say. Each object stands in it at most once.
template <class T>
class LiveRefs {
public:
    void Add(T* object) {
        if (object && !Contains(object)) items_.emplace_back(object);
    }
    void Remove(const T* object) {
        std::erase_if(items_, [object](const Ref<T>& r) { return !r || r.get() == object; });
    }
    bool Contains(const T* object) {
        Prune();
        return std::any_of(items_.begin(), items_.end(), [object](const Ref<T>& r) { return r.get() == object; });
    }
    bool empty() {
        Prune();
        return items_.empty();
    }
    // The oldest live object other than `object`, or null.
    T* FirstOtherThan(const T* object) {
        Prune();
        for (const Ref<T>& r : items_)
            if (r.get() != object) return r.get();
        return nullptr;
    }

private:
    void Prune() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }
    std::vector<Ref<T>> items_;
};

} // namespace hideout
