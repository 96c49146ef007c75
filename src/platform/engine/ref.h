// ref.h: handles to scene objects and components that read as none once the target is destroyed.
//
// Every object and component owns a small life token (a shared_ptr). A Ref keeps a weak_ptr to that
// token next to the raw pointer, so testing a Ref is one atomic load and never touches freed
// memory. Destruction resets the token at the end of the frame; from then on every Ref to it is
// none. Dereferencing a none Ref throws MissingReference, which the engine reports for the
// component whose callback raised it and then goes on with the frame.
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace platform {

/// Thrown on dereferencing a Ref whose target was destroyed or never set.
class MissingReference : public std::logic_error {
public:
    MissingReference() : std::logic_error("reference to a destroyed or unset object") {}
};

/// The token that a live object owns; Refs watch it.
using LifeToken = std::shared_ptr<const char>;
inline LifeToken MakeLifeToken() {
    return std::make_shared<const char>(0);
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, const LifeToken& token) : alive_(token), ptr_(target) {
        if (!token) ptr_ = nullptr;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : alive_(other.alive_), ptr_(other.ptr_) {}

    /// The target, or nullptr when it is destroyed or unset.
    T* get() const { return alive_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    void reset() { *this = Ref(); }

    /// Same target viewed as U (nullptr Ref when it is not a U).
    template <class U>
    Ref<U> as() const {
        Ref<U> r;
        if (T* p = get()) {
            if (U* u = dynamic_cast<U*>(p)) {
                r.alive_ = alive_;
                r.ptr_ = u;
            }
        }
        return r;
    }

    /// True when both name the same target (two none Refs are equal).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class>
    friend class Ref;
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReference();
        return *p;
    }
    std::weak_ptr<const char> alive_;
    T* ptr_ = nullptr;
};

}  // namespace platform
