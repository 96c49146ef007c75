// layout_inputs.h: the plain fields of a component that the UI layout reads, compared once a
// layout pass.
//
// The layout pass redoes only what changed: rectangle setters, transform changes and activity
// mark the objects themselves, but the fields of layout groups, content size fitters and scroll
// views are plain members that game code may set at any time. Such a component writes what the
// layout reads into a snapshot; while it is enabled, the UI system compares the snapshot with the
// previous pass's and marks the object changed when they differ.
#pragma once

#include <array>
#include <cstring>
#include <type_traits>

namespace platform {

class LayoutInputs {
public:
    /// The values the layout reads, byte for byte.
    struct Snapshot {
        std::array<unsigned char, 96> bytes{};
        size_t used = 0;
        /// Set: the layout reads more than the snapshot holds; count it as changed every pass.
        bool always = false;
        template <class T>
        Snapshot& operator<<(const T& value) {
            static_assert(std::is_trivially_copyable_v<T>);
            if (used + sizeof(T) > bytes.size()) {
                always = true;
                return *this;
            }
            std::memcpy(bytes.data() + used, &value, sizeof(T));
            used += sizeof(T);
            return *this;
        }
        bool operator==(const Snapshot& o) const {
            return !always && !o.always && used == o.used && bytes == o.bytes;
        }
    };

    /// Whether the values differ from the last call's (true on the first call).
    bool LayoutInputsChanged() {
        Snapshot now;
        WriteLayoutInputs(now);
        bool changed = !seen_ || !(now == last_);
        last_ = now;
        seen_ = true;
        return changed;
    }

protected:
    ~LayoutInputs() = default;
    virtual void WriteLayoutInputs(Snapshot& s) const = 0;

private:
    Snapshot last_;
    bool seen_ = false;
};

}  // namespace platform
