// method_table.h: the per-class table of methods callable by name (timed calls, messages,
// animation events, button bindings in scene files).
//
// A method may take one int, float, bool or string argument (scene bindings pass it); called
// without one (a timed call, a message) it gets that type's zero value.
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
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

class Component;

using MethodThunk = void (*)(Component&);

/// The argument a binding passes to a method; monostate for none.
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;
using MethodArgumentThunk = void (*)(Component&, const MethodArgument&);

/// The parameter a method takes.
enum class MethodParameter { None, Int, Float, Bool, String };

struct MethodEntry {
    std::string_view name;
    MethodThunk call = nullptr;
    MethodParameter parameter = MethodParameter::None;
    /// Calls with an argument, converted to the parameter's type (nullptr without a parameter).
    MethodArgumentThunk callWith = nullptr;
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
    using arg = void;
};
template <class C, class A>
struct MemberClass<void (C::*)(A)> {
    using type = C;
    using arg = std::remove_cvref_t<A>;
};

template <class A>
A ConvertArgument(const MethodArgument& v) {
    if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        return {};
    } else {
        if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
        if (auto* b = std::get_if<bool>(&v)) return static_cast<A>(*b);
        return A{};
    }
}
template <class A>
constexpr MethodParameter ParameterOf() {
    if constexpr (std::is_same_v<A, int>) return MethodParameter::Int;
    if constexpr (std::is_same_v<A, float>) return MethodParameter::Float;
    if constexpr (std::is_same_v<A, bool>) return MethodParameter::Bool;
    if constexpr (std::is_same_v<A, std::string>) return MethodParameter::String;
}
}  // namespace detail

/// Makes a table entry for a member function taking nothing, or one int, float, bool or string.
template <auto Fn>
MethodEntry Method(std::string_view name) {
    using M = detail::MemberClass<decltype(Fn)>;
    using C = typename M::type;
    using A = typename M::arg;
    if constexpr (std::is_void_v<A>) {
        return {name, [](Component& c) { (static_cast<C&>(c).*Fn)(); }};
    } else {
        static_assert(std::is_same_v<A, int> || std::is_same_v<A, float> ||
                          std::is_same_v<A, bool> || std::is_same_v<A, std::string>,
                      "a method callable by name takes nothing, int, float, bool or string");
        return {name, [](Component& c) { (static_cast<C&>(c).*Fn)(A{}); }, detail::ParameterOf<A>(),
                [](Component& c, const MethodArgument& v) {
                    (static_cast<C&>(c).*Fn)(detail::ConvertArgument<A>(v));
                }};
    }
}

}  // namespace platform
