/*
 * Keeps an object's own flags and lists, and passes the consequences of a change to the current
 * engine. Parent and child links are read through the Transform, and the effective active state is
 * worked out by walking up the parents at each call instead of being stored. Searches walk the
 * engine's object list and skip objects that are inactive or awaiting destruction.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace hideout {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

namespace {
uint64_t layerChangeCount = 0;
} // namespace

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer out of range for " + name_ + ": " + std::to_string(layer));
        return;
    }
    // Setting the same layer again leaves the count alone, so a watcher sees no change.
    if (layer_ != layer) ++layerChangeCount;
    layer_ = layer;
}

uint64_t GameObject::layerChanges() { return layerChangeCount; }

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : transform_->children()) child->gameObject()->SetLayerRecursively(layer);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go; go = go->parentObject())
        if (!go->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag flips. Under an inactive parent both values are false, so the engine is
    // not told although activeSelf_ changed.
    const bool before = activeInHierarchy();
    activeSelf_ = active;
    TreeChanged();
    const bool after = activeInHierarchy();
    if (before != after) Engine::Current().HierarchyActivationChanged(this, after);
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

size_t GameObject::childCount() const { return transform_ ? transform_->children().size() : 0; }

// Unlike childCount, this needs transform_ to be set, and index must be below childCount().
GameObject* GameObject::child(size_t index) const { return transform_->children()[index]->gameObject(); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The back pointers are set and the component is in the list before the engine hears of it, so
    // the engine receives a component that can already reach its object.
    c->gameObject_ = this;
    c->transform_ = transform_;
    components_.push_back(std::move(component));
    TreeChanged();
    Engine::Current().OnComponentAttached(c);
}

GameObject* GameObject::Find(std::string_view name) {
    for (auto& go : Engine::Current().objects())
        if (go->name_ == name && !go->IsDestroyPending() && go->activeInHierarchy()) return go.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& go : Engine::Current().objects())
        if (go->tag_ == tag && !go->IsDestroyPending() && go->activeInHierarchy()) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& go : Engine::Current().objects())
        if (go->tag_ == tag && !go->IsDestroyPending() && go->activeInHierarchy()) out.push_back(go.get());
    return out;
}

} // namespace hideout
