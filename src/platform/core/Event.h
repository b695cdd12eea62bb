#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace hideout {

// A multicast notification: a list of (listener, handler) pairs called in subscription order.
// Unsubscribing removes the last equal pair; an absent pair changes nothing. Raising walks a snapshot
// of the list and skips listeners destroyed meanwhile; a raise inside a handler is delivered at once.
template <class... Args>
class Event {
public:
    // Member handler of an engine object (component or game object).
    template <class T>
    void Subscribe(T* listener, void (T::*method)(Args...)) {
        if (!listener) return;
        entries_.push_back(Entry{listener->token(), std::make_shared<MemberKey<T>>(listener, method),
                                 [listener, method](Args... a) { (listener->*method)(a...); }});
    }
    template <class T>
    void Unsubscribe(T* listener, void (T::*method)(Args...)) {
        MemberKey<T> key(listener, method);
        Remove(key);
    }

    // Free or static function handler with no listener object.
    void Subscribe(void (*function)(Args...)) {
        if (!function) return;
        entries_.push_back(Entry{nullptr, std::make_shared<FunctionKey>(function), [function](Args... a) { function(a...); }});
    }
    void Unsubscribe(void (*function)(Args...)) {
        FunctionKey key(function);
        Remove(key);
    }

    // Any callable, identified by the listener and a key the caller chooses (often `this`).
    void Subscribe(Object* listener, const void* key, std::function<void(Args...)> handler) {
        entries_.push_back(
            Entry{listener ? listener->token() : nullptr, std::make_shared<OpaqueKey>(listener, key), std::move(handler)});
    }
    void Unsubscribe(Object* listener, const void* key) {
        OpaqueKey k(listener, key);
        Remove(k);
    }

    void Raise(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.listener && !e.listener->object) continue;
            e.handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Key {
        virtual ~Key() = default;
        virtual bool Equals(const Key& other) const = 0;
    };
    template <class T>
    struct MemberKey final : Key {
        MemberKey(T* l, void (T::*m)(Args...)) : listener(l), method(m) {}
        bool Equals(const Key& other) const override {
            auto* o = dynamic_cast<const MemberKey*>(&other);
            return o && o->listener == listener && o->method == method;
        }
        T* listener;
        void (T::*method)(Args...);
    };
    struct FunctionKey final : Key {
        explicit FunctionKey(void (*f)(Args...)) : function(f) {}
        bool Equals(const Key& other) const override {
            auto* o = dynamic_cast<const FunctionKey*>(&other);
            return o && o->function == function;
        }
        void (*function)(Args...);
    };
    struct OpaqueKey final : Key {
        OpaqueKey(const Object* l, const void* k) : listener(l), key(k) {}
        bool Equals(const Key& other) const override {
            auto* o = dynamic_cast<const OpaqueKey*>(&other);
            return o && o->listener == listener && o->key == key;
        }
        const Object* listener;
        const void* key;
    };
    struct Entry {
        std::shared_ptr<ObjectToken> listener;
        std::shared_ptr<const Key> key;
        std::function<void(Args...)> handler;
    };

    void Remove(const Key& key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->key->Equals(key)) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Entry> entries_;
};

} // namespace hideout
