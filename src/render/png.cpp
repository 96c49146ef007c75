/*
 * Encodes an RGB image as PNG bytes in memory before writing them out, and decodes PNG files back
 * to RGB, with zlib doing the compression and the checksums. WritePng puts a filter byte before
 * each row, compresses the rows and wraps them in chunks. ReadPng walks the chunks, joins the
 * compressed pieces, inflates them and undoes the row filters.
 */
#include "render/png.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace render {

namespace {

void Be32(std::vector<unsigned char>& out, uint32_t v) {
    out.insert(out.end(), {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                           static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
}

// The length field counts the data alone, while the CRC covers the four type bytes and the data
// but not the length; start marks where that range begins. An empty chunk still takes 12 bytes.
void Chunk(std::vector<unsigned char>& out, const char* type,
           const std::vector<unsigned char>& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    Be32(out, static_cast<uint32_t>(crc));
}

uint32_t ReadBe32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error) {
    std::vector<unsigned char> raw;
    // Each row takes width * 3 + 1 bytes, so a 2x2 image gives 2 * 7 = 14. rgb must already hold
    // width * height * 3 bytes, as the rows are copied straight from it.
    raw.reserve(static_cast<size_t>(image.height) * (image.width * 3 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        auto row = image.rgb.begin() + static_cast<size_t>(y) * image.width * 3;
        raw.insert(raw.end(), row, row + image.width * 3);
    }
    // packedSize goes in as the room available and comes back as the bytes used, hence the resize
    // after the call.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        if (error) *error = "cannot compress the image";
        return false;
    }
    packed.resize(packedSize);
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    Be32(header, static_cast<uint32_t>(image.width));
    Be32(header, static_cast<uint32_t>(image.height));
    // Bit depth 8, colour type 2, then zero for compression, filter method and interlacing; with
    // the two sizes this makes the 13-byte header.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& path, Image& image, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail("cannot open");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(f)), {});
    if (data.size() < 8 || std::memcmp(data.data(), "\x89PNG\r\n\x1a\n", 8) != 0)
        return fail("not a PNG file");
    std::vector<unsigned char> idat;
    int channels = 0;
    // A chunk is length, type, data and CRC, so 12 bytes surround the len bytes of data. Types
    // other than IHDR and IDAT are stepped over.
    for (size_t p = 8; p + 12 <= data.size();) {
        uint32_t len = ReadBe32(&data[p]);
        if (p + 12 + len > data.size()) return fail("truncated chunk");
        const char* type = reinterpret_cast<const char*>(&data[p + 4]);
        const unsigned char* body = &data[p + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            image.width = static_cast<int>(ReadBe32(body));
            image.height = static_cast<int>(ReadBe32(body + 4));
            if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[12] != 0)
                return fail("only 8-bit RGB or RGBA without interlacing is read");
            channels = body[9] == 2 ? 3 : 4;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One compressed stream may be split over several IDAT chunks, so the pieces are
            // joined before inflating.
            idat.insert(idat.end(), body, body + len);
        }
        p += 12 + len;
    }
    if (channels == 0 || image.width <= 0 || image.height <= 0) return fail("no image header");
    const size_t stride = static_cast<size_t>(image.width) * channels;
    std::vector<unsigned char> raw(static_cast<size_t>(image.height) * (stride + 1));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())) != Z_OK ||
        rawSize != raw.size())
        return fail("corrupt image data");
    std::vector<unsigned char> px(static_cast<size_t>(image.height) * stride);
    for (int y = 0; y < image.height; ++y) {
        unsigned char filter = raw[y * (stride + 1)];
        const unsigned char* in = &raw[y * (stride + 1) + 1];
        unsigned char* row = &px[y * stride];
        const unsigned char* up = y > 0 ? &px[(y - 1) * stride] : nullptr;
        for (size_t x = 0; x < stride; ++x) {
            // a, b and c are the bytes to the left, above and above left, a whole pixel away
            // sideways, and 0 beyond the edges. They are read from decoded output, so rows and
            // bytes must be processed in order.
            int a = x >= static_cast<size_t>(channels) ? row[x - channels] : 0;
            int b = up ? up[x] : 0;
            int c = (up && x >= static_cast<size_t>(channels)) ? up[x - channels] : 0;
            int v = in[x];
            switch (filter) {
                case 1:
                    v += a;
                    break;
                case 2:
                    v += b;
                    break;
                case 3:
                    v += (a + b) / 2;
                    break;
                case 4: {
                    // Takes the neighbour closest to a + b - c, with ties going to a, then b. For
                    // a=10, b=20, c=15 the estimate is 15, so c is chosen.
                    int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b),
                        pc = std::abs(pp - c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default:
                    break;
            }
            // The sum wraps modulo 256, as the filters expect: 250 + 10 is stored as 4.
            row[x] = static_cast<unsigned char>(v);
        }
    }
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            image.rgb[i * 3 + k] = px[i * channels + k];
    return true;
}

}  // namespace render
