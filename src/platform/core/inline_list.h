// inline_list.h: a list whose first N items live inside it (on the stack, for a local), with a
// heap vector only for the items past them.
//
// For the short lists that hot paths build and drop every call (a transform's chain of parents,
// the threads a frame waits for): the usual few items cost no heap allocation, and any number
// still fits.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

template <class T, size_t N>
class InlineList {
public:
    void push_back(const T& value) {
        if (size_ < N)
            inline_[size_] = value;
        else
            spill_.push_back(value);
        ++size_;
    }
    void pop_back() {
        --size_;
        if (size_ >= N) spill_.pop_back();
    }
    T& back() { return (*this)[size_ - 1]; }
    T& operator[](size_t i) { return i < N ? inline_[i] : spill_[i - N]; }
    const T& operator[](size_t i) const { return i < N ? inline_[i] : spill_[i - N]; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    std::array<T, N> inline_;
    std::vector<T> spill_;
    size_t size_ = 0;
};

}  // namespace platform
