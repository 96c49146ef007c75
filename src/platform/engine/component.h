// component.h: the base of every behaviour attached to a scene object.
//
// Lifecycle, as the engine calls it:
//   Awake       once, when the object is first active (nested inside the call that activated it)
//   OnEnable    on every activation of the object or enabling of the component
//   Start       once, before the component's first Update
//   FixedUpdate every physics step (50 Hz of scaled time)
//   Update      every frame while enabled and active
//   LateUpdate  every frame, after every Update of the frame
//   OnDisable   on every deactivation or disabling
//   OnDestroy   once, at the end of the frame in which the object was destroyed (if it had awoken)
// Disabling a component does not stop its step routines; deactivating or destroying its object
// does. Timed calls survive disabling and end with the object.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/method_table.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace platform {

class Engine;
class GameObject;
class Transform;
struct ComponentType;
struct Collision;
class Collider;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    /// The registered type name ("GameManager").
    std::string_view TypeName() const;
    const ComponentType& type() const { return *type_; }
    const LifeToken& lifeToken() const { return token_; }
    /// True until the end of the frame in which the component or its object was destroyed.
    bool alive() const { return token_ != nullptr; }
    /// Destroy was called on it (it takes effect at the end of the frame).
    bool destroyPending() const { return pendingDestroy_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Step routines.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Timed calls by method name (scaled seconds).
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float rateSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;
    /// Calls a method of this component's table by name now; false when there is none.
    bool SendMessage(std::string_view method);

    /// Lists the editor-set fields; see fields.h.
    virtual void Fields(FieldVisitor&) {}
    /// The methods callable by name; see method_table.h.
    virtual const MethodTable& Methods() const;

    // Lifecycle; see the file comment.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics messages (from the physics layer).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    // Application messages (from the host).
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    LifeToken token_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool pendingDestroy_ = false;
};

/// A Ref to a live component (or object) of static type T.
template <class T>
Ref<T> RefTo(T& target) {
    return Ref<T>(&target, target.lifeToken());
}
template <class T>
Ref<T> RefTo(T* target) {
    return target ? RefTo(*target) : Ref<T>();
}

/// Serves the class-level `instance` holders: first live object, or newest.
struct InstanceHolder {
    /// Claims `holder` for `self` when it reads as none; true when `self` became the instance.
    template <class T>
    static bool ClaimFirst(Ref<T>& holder, T& self) {
        if (holder) return holder.get() == &self;
        holder = RefTo(self);
        return true;
    }
    template <class T>
    static void ClaimNewest(Ref<T>& holder, T& self) {
        holder = RefTo(self);
    }
};

std::string DemangledTypeName(const std::type_info& info);

}  // namespace platform
