// game_object.h: a scene object: name, tag, layer, activity, a transform and its components.
//
// Objects are created and destroyed through the Engine (CreateObject, Instantiate, Destroy).
// Components are owned by their object; AddComponent runs Awake and OnEnable at once when the
// object is active.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace platform {

class Engine;
struct ComponentType;
class ComponentRegistry;

/// Identifies a loaded scene; 0 is none.
struct SceneHandle {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(SceneHandle, SceneHandle) = default;
};

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics and camera layer, 0..31.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneHandle scene() const { return scene_; }
    /// Unique for the run; never reused.
    uint64_t instanceId() const { return id_; }
    const LifeToken& lifeToken() const { return token_; }
    /// True until the end of the frame in which it was destroyed.
    bool alive() const { return token_ != nullptr; }
    /// Destroy was called (it takes effect at the end of the frame).
    bool destroyPending() const { return pendingDestroy_; }
    bool persistent() const { return persistent_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// Adds a component of a registered type.
    Component& AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First match on this object or its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false,
                                            bool firstOnly = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Components added so far (it only goes up): a lookup that found none of a kind holds
    /// while it stays the same.
    uint64_t componentsAdded() const { return componentsAdded_; }

    /// Called by Transform when the parent changes.
    void OnParentChanged();
    /// The engine's component registry (so AddComponent<T> needs only this header).
    ComponentRegistry& registry() const;

private:
    friend class Engine;
    friend struct ObjectBuilderAccess;
    Component& Attach(std::unique_ptr<Component> c, const ComponentType& type);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool pendingDestroy_ = false;
    bool building_ = false;  // created by the scene builder, not yet activated
    SceneHandle scene_;
    uint64_t id_ = 0;
    LifeToken token_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t componentsAdded_ = 0;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    const ComponentType& type = registry().template Ensure<T>();
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), type);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (c->alive() && !c->pendingDestroy_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->alive() && !c->pendingDestroy_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

// Both walk depth first, parents before children, in a loop with its own stack (any depth).
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive, true);
    return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive, bool firstOnly) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeInHierarchy_) continue;
        for (auto& c : o->components_) {
            if (!c->alive() || c->pendingDestroy_) continue;
            if (T* t = ComponentCast<T>(c.get())) {
                out.push_back(t);
                if (firstOnly) return out;
            }
        }
        const auto& children = o->transform_.children();
        for (size_t i = children.size(); i-- > 0;)
            stack.push_back(&children[i]->gameObject());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace platform

namespace platform::detail {

template <class T>
bool TypedComponentSlot<T>::Set(Component* target) {
    if (!target) {
        ref_.reset();
        return true;
    }
    T* typed = ComponentCast<T>(target);
    if (!typed) return false;
    ref_ = Ref<T>(typed, target->lifeToken());
    return true;
}

template <class T>
bool TypedComponentSlot<T>::SetFromObject(GameObject& object) {
    T* typed = object.GetComponent<T>();
    if (!typed) return false;
    ref_ = Ref<T>(typed, typed->lifeToken());
    return true;
}

template <class T>
std::string_view TypedComponentSlot<T>::TypeName() const {
    static const std::string name = DemangledTypeName(typeid(T));
    return name;
}

}  // namespace platform::detail
