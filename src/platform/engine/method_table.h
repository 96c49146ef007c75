// method_table.h: the per-class table of methods callable by name (timed calls, messages,
// animation events, button bindings in scene files).
//
//     const MethodTable& Methods() const override {
//         static const MethodTable table{{
//             Method<&LoadingScreen::TurnOnLoadScreen>("TurnOnLoadScreen"),
//             Method<&LoadingScreen::TurnOffLoadScreen>("TurnOffLoadScreen"),
//         }, &Base::Methods()};  // base table optional
//         return table;
//     }
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace platform {

class Component;

using MethodThunk = void (*)(Component&);

struct MethodEntry {
    std::string_view name;
    MethodThunk call = nullptr;
};

class MethodTable {
public:
    MethodTable() = default;
    MethodTable(std::initializer_list<MethodEntry> entries, const MethodTable* base = nullptr)
        : entries_(entries), base_(base) {}

    /// The entry named `name`, looking in base tables too; nullptr when absent.
    const MethodEntry* Find(std::string_view name) const {
        for (auto& e : entries_)
            if (e.name == name) return &e;
        return base_ ? base_->Find(name) : nullptr;
    }

private:
    std::vector<MethodEntry> entries_;
    const MethodTable* base_ = nullptr;
};

namespace detail {
template <class>
struct MemberClass;
template <class C>
struct MemberClass<void (C::*)()> {
    using type = C;
};
}  // namespace detail

/// Makes a table entry for a parameterless member function.
template <auto Fn>
MethodEntry Method(std::string_view name) {
    using C = typename detail::MemberClass<decltype(Fn)>::type;
    return {name, [](Component& c) { (static_cast<C&>(c).*Fn)(); }};
}

}  // namespace platform
