// pointer_table.h: a small map from addresses (type keys, component types) to values, for the
// lookups done many times a frame.
//
// Design: open addressing over the key's address bits with linear probing, so a lookup is a
// multiply and a compare or two, with no hashing of names and no node per entry. Entries are
// never removed (a value may be overwritten); the table stays at most half full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

template <class V>
class PointerTable {
public:
    /// The value stored for `key`, or nullptr.
    const V* Find(const void* key) const {
        if (slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (!slots_[i].key) return nullptr;
        }
    }
    /// Stores `value` for `key` (not null), replacing what was there.
    void Set(const void* key, V value) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        const size_t mask = slots_.size() - 1;
        size_t i = Hash(key) & mask;
        while (slots_[i].key && slots_[i].key != key)
            i = (i + 1) & mask;
        if (!slots_[i].key) ++used_;
        slots_[i] = {key, std::move(value)};
    }

private:
    struct Slot {
        const void* key = nullptr;
        V value{};
    };
    static size_t Hash(const void* key) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 3) *
                                   0x9E3779B97F4A7C15ull >> 32);
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 32 : old.size() * 2, Slot{});
        used_ = 0;
        for (Slot& s : old)
            if (s.key) Set(s.key, std::move(s.value));
    }
    std::vector<Slot> slots_;  // a power of two long
    size_t used_ = 0;
};

}  // namespace platform
