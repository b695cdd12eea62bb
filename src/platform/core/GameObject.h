#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace hideout {

class Component;
class Transform;
struct Scene;

// A named object in a scene with a tag, a layer (0..31), an active flag, a Transform and its
// components. Created through GameObject::Create; owned by the engine; freed by Destroy.
class GameObject final : public Object {
public:
    // Created in the active scene, under `parent` when given.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Counts layer changes of every object, so a watcher can tell at a glance that none changed.
    static uint64_t layerChanges();
    // Counts changes to which objects and components exist, are active, enabled or pending
    // destruction, and to how objects are parented and ordered, so a watcher of a tree can tell
    // at a glance that none changed.
    static uint64_t treeChanges() { return treeChanges_; }
    // Sets the layer on the whole subtree.
    void SetLayerRecursively(int layer);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // Components whose destroy is pending are not found.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its parents; inactive objects only when asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Searches this object, then its children depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parentObject() const;
    size_t childCount() const;
    GameObject* child(size_t index) const;

    // Active objects only, as the engines do.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Component;
    friend class Engine;
    friend class Transform;
    static void TreeChanged() { ++treeChanges_; }
    inline static uint64_t treeChanges_ = 0;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    static void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool awakePending_ = false; // built inside a build scope that has not ended yet
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t registrySlot_ = 0;
};

} // namespace hideout

#include "platform/core/Component.h"

namespace hideout {

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->parentObject()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    for (auto& c : go->components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (size_t i = 0, n = go->childCount(); i < n; ++i) {
        CollectInChildren(go->child(i), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(this, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(this, includeInactive, out, false);
    return out;
}

} // namespace hideout
