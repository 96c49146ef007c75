// color.h: linear RGBA colour, each channel 0..1.
#pragma once

namespace platform {

struct Color {
    // A default-constructed colour is opaque white, whereas Clear is black with zero alpha, so the
    // two differ in all four channels.
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(Color, Color) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform
