/*
 * Ties each object to a shared token that is cleared on destruction, and forwards destroy requests
 * to the current engine, if there is one.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"

namespace hideout {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : token_(std::make_shared<ObjectToken>()), id_(g_nextId++) { token_->object = this; }

Object::~Object() { token_->object = nullptr; }

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    if (Engine* e = Engine::TryCurrent()) e->RequestDestroy(object, delay);
}

} // namespace hideout
