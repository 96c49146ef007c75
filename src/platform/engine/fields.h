// fields.h: one visit function per component type serves loading, dumping and the inspector.
//
// A component lists its editor-set fields once:
//
//     void Fields(FieldVisitor& v) override {
//         v("LoadScreenObject", LoadScreenObject);
//         v("Audios", Audios);            // a list of records
//     }
//
// The visitor dispatches on the field's C++ type: bool, int, float, double, string, enums (as
// int), vectors, quaternions (Euler degrees in files), colours, Refs to objects and components,
// object templates (TemplateRef), layer masks, std::vector of any of these, and records (structs
// with their own `void Fields(FieldVisitor&)`). Loaders, dumpers and copiers are subclasses; none
// of them needs code per component.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace platform {

class GameObject;
class Component;
struct LayerMask;

/// Type-erased access to a Ref<T> field whose T is a component type.
class ComponentSlot {
public:
    virtual ~ComponentSlot() = default;
    virtual Component* Get() const = 0;
    /// Sets the target; false (and no change) when `target` is not of the field's type.
    virtual bool Set(Component* target) = 0;
    /// Picks the first component of the field's type on `object`; false when there is none.
    virtual bool SetFromObject(GameObject& object) = 0;
    virtual std::string_view TypeName() const = 0;
};

class FieldVisitor;

template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};

/// A named asset (audio clip, sprite, controller...) is stored in files as its name.
template <class T>
concept FieldAsset = requires(T& t) {
    { t.assetName } -> std::same_as<std::string&>;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(std::string_view name, T& value);

    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, int& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, double& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vec2& v) = 0;
    virtual void Value(std::string_view name, Vec3& v) = 0;
    virtual void Value(std::string_view name, Quat& v) = 0;
    virtual void Value(std::string_view name, Color& v) = 0;
    virtual void Object(std::string_view name, Ref<GameObject>& v) = 0;
    virtual void ComponentRef(std::string_view name, ComponentSlot& slot) = 0;
    /// A field naming an object template; visitors that do not care see its name as a string.
    virtual void Template(std::string_view name, TemplateRef& v) { Value(name, v.name); }
    /// A physics layer mask; visitors that do not care see a record {"value": bits}.
    virtual void Mask(std::string_view name, LayerMask& v);

    /// Starts a list. `size` holds the current size; a loader sets the new size and returns true
    /// after which the caller resizes and visits each element with an empty name.
    virtual bool BeginList(std::string_view name, size_t& size) = 0;
    virtual void EndList() = 0;
    /// Starts a record; false skips it.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
};

namespace detail {

template <class T>
class TypedComponentSlot final : public ComponentSlot {
public:
    explicit TypedComponentSlot(Ref<T>& ref) : ref_(ref) {}
    Component* Get() const override { return ref_.get(); }
    bool Set(Component* target) override;
    bool SetFromObject(GameObject& object) override;
    std::string_view TypeName() const override;

private:
    Ref<T>& ref_;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

}  // namespace detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        int tmp = static_cast<int>(value);
        Value(name, tmp);
        value = static_cast<T>(tmp);
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            Object(name, value);
        } else {
            detail::TypedComponentSlot<Target> slot(value);
            ComponentRef(name, slot);
        }
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        Template(name, value);
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        Mask(name, value);
    } else if constexpr (detail::IsVector<T>::value) {
        size_t size = value.size();
        if (BeginList(name, size)) {
            value.resize(size);
            for (auto& element : value)
                (*this)("", element);
            EndList();
        }
    } else if constexpr (FieldAsset<T>) {
        Value(name, value.assetName);
    } else if constexpr (FieldRecord<T>) {
        if (BeginRecord(name)) {
            value.Fields(*this);
            EndRecord();
        }
    } else {
        Value(name, value);
    }
}

}  // namespace platform
