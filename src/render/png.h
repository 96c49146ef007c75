// png.h: writes and reads 8-bit RGB PNG images (screenshots and the tests that look at them).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace render {

struct Image {
    int width = 0, height = 0;
    /// RGB, rows from the top.
    std::vector<unsigned char> rgb;
};

/// Writes `image`; false with `error` set when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);
/// Reads an 8-bit RGB or RGBA PNG (as RGB); false with `error` set otherwise.
bool ReadPng(const std::filesystem::path& path, Image& image, std::string* error = nullptr);

}  // namespace render
