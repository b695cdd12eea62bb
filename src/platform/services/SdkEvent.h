#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace hideout {

// A simulated package's callback list, as the packages' own event fields are: handlers are added
// and called in order; a handler added twice runs twice.
template <class... Args>
class SdkEvent {
public:
    SdkEvent& operator+=(std::function<void(Args...)> handler) {
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot)
            if (h) h(args...);
    }
    size_t count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

} // namespace hideout
