#pragma once
#include <memory>
#include <string>

namespace hideout {

class Object;

// Shared by an object and every handle to it; cleared when the object is really destroyed.
struct ObjectToken {
    Object* object = nullptr;
};

// Base of everything that lives in a scene and can be destroyed: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    uint64_t instanceId() const { return id_; }
    const std::shared_ptr<ObjectToken>& token() const { return token_; }

    // Destroy takes effect at the end of the frame (or after `delay` game seconds).
    static void Destroy(Object* object, float delay = 0.0f);
    // True once Destroy was called, before the object is gone.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    friend class Engine;
    void Invalidate() { token_->object = nullptr; }
    bool destroyPending_ = false;

private:
    std::shared_ptr<ObjectToken> token_;
    uint64_t id_;
};

} // namespace hideout
