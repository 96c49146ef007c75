/*
 * Stores component types under two keys, name and C++ type. The name map owns the entries and the
 * type map points into them. Entries sit on the heap and are not removed, so references handed out
 * stay valid as the maps grow.
 */
#include "platform/engine/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace platform {

// Keeps what follows the last "::", so `platform::TrailRenderer` becomes "TrailRenderer". If
// demangling fails, the raw type name is used.
std::string DemangledTypeName(const std::type_info& info) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : info.name();
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

const ComponentType& ComponentRegistry::Add(ComponentType type) {
    if (auto it = byType_.find(type.type); it != byType_.end()) {
        // Registering the same C++ type twice keeps the first name, as scenes rely on it.
        return *it->second;
    }
    // Checked before either map changes, so a throw leaves the registry as it was.
    if (byName_.contains(type.name))
        throw std::logic_error("component type name registered twice: " + type.name);
    auto owned = std::make_unique<ComponentType>(std::move(type));
    // Taken before `owned` is moved into the map; the move does not change the address.
    const ComponentType* ptr = owned.get();
    byType_[ptr->type] = ptr;
    byName_[ptr->name] = std::move(owned);
    return *ptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    // The map is ordered, so names come out sorted.
    for (auto& [name, _] : byName_)
        out.push_back(name);
    return out;
}

}  // namespace platform
