// component_registry.h: component types by name, so scene files can create them.
//
// Each type is registered once (`registry.Register<GameManager>("GameManager")`), usually by a
// module's registration function. Types added from code without registration get an entry on first
// use, named after the C++ type. The per-frame callbacks a type overrides are noted here, so the
// frame loop only visits components that have something to do.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"

namespace platform {

namespace detail {
template <class T>
struct TypeKeyOf {
    static constexpr char key = 0;
};
}  // namespace detail

/// One address per C++ type: a lookup key that needs neither hashing nor registration.
template <class T>
const void* TypeKey() {
    return &detail::TypeKeyOf<T>::key;
}

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for types without a default
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
    /// What a cast of a component of this type to another type gives (target type's key, the
    /// pointer offset, whether it is one), learnt on the first cast to each target type: every
    /// component of an entry has the same dynamic type, so the answer never changes. Per engine,
    /// main thread, like the registry.
    struct Cast {
        const void* target;
        std::ptrdiff_t offset;
        bool is;
    };
    mutable std::vector<Cast> casts;
};

/// `dynamic_cast<T*>(c)` answered from the component type's cache of casts.
template <class T>
T* ComponentCast(Component* c) {
    const ComponentType& type = c->type();
    const void* key = TypeKey<T>();
    for (const ComponentType::Cast& e : type.casts)
        if (e.target == key)
            return e.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    type.casts.push_back(
        {key, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr});
    return t;
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

template <class T>
ComponentType MakeComponentType(std::string name) {
    ComponentType t;
    t.name = std::move(name);
    t.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>)
        t.create = [] { return std::make_unique<T>(); };
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    return t;
}

class ComponentRegistry {
public:
    template <class T>
    const ComponentType& Register(std::string name) {
        return Add(MakeComponentType<T>(std::move(name)));
    }
    /// The entry for T, created (named after the C++ type) if T was never registered.
    template <class T>
    const ComponentType& Ensure() {
        if (auto* t = Find(typeid(T))) return *t;
        return Add(MakeComponentType<T>(DemangledTypeName(typeid(T))));
    }
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    const ComponentType& Add(ComponentType type);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace platform
