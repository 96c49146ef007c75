// component_registry.h: component types by name, so scene files can create them.
//
// Each type is registered once (`registry.Register<GameManager>("GameManager")`), usually by a
// module's registration function. Types added from code without registration get an entry on first
// use, named after the C++ type. The per-frame callbacks a type overrides are noted here, so the
// frame loop only visits components that have something to do.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/component.h"

namespace platform {

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for types without a default
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
};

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
