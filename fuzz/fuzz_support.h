// fuzz_support.h: what every fuzz target shares: the input as text and a throw-away issue list.
// Each target feeds one reader the bytes libFuzzer makes up; the reader must report, never
// crash, hang or throw past its own interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
