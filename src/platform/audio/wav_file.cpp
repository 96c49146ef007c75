/*
 * Reads PCM WAV files, either just format and length or the samples as signed 16-bit values. Both
 * public functions rely on ReadHeader(), which checks the file's start, walks the chunks and stops
 * with the stream at the first sample byte, so ReadWavSamples() can read straight on. Format
 * problems are thrown as ContentError with the file's path.
 */
#include "platform/audio/wav_file.h"

#include <cstring>
#include <fstream>

#include "platform/engine/content_error.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, std::string message) {
    throw ContentError(ContentIssue{path.string(), "", "", std::move(message)});
}

// Builds the little-endian value byte by byte, so the host's byte order does not matter. Widening
// to unsigned first keeps the shift by 24 out of a signed int's sign bit.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Walks the chunks up to the data chunk; leaves `in` at the first sample byte.
WavInfo ReadHeader(std::ifstream& in, const std::filesystem::path& path, uint32_t& dataBytes) {
    if (!in) Fail(path, "cannot open the sound file");
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        Fail(path, "not a RIFF/WAVE file");
    WavInfo info;
    bool haveFormat = false;
    for (;;) {
        unsigned char chunk[8];
        // A skip that went past the end of the file also ends up here, because this read then
        // fails.
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) Fail(path, "no data chunk");
        uint32_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) Fail(path, "format chunk too short");
            unsigned char fmt[16];
            in.read(reinterpret_cast<char*>(fmt), 16);
            if (U16(fmt) != 1) Fail(path, "only uncompressed PCM is supported");
            info.channels = U16(fmt + 2);
            info.sampleRate = static_cast<int>(U32(fmt + 4));
            info.bitsPerSample = U16(fmt + 14);
            if (info.channels < 1 || info.sampleRate < 1 ||
                (info.bitsPerSample != 8 && info.bitsPerSample != 16))
                Fail(path, "unsupported channel count, rate or sample size");
            haveFormat = true;
            // Skips what is left of the chunk, plus the pad byte that follows an odd size: a size
            // of 18 skips 2. The check for at least 16 above keeps the unsigned subtraction from
            // wrapping.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) Fail(path, "data chunk before the format chunk");
            dataBytes = size;
            // A frame is one sample for each channel: 1000 bytes of 16-bit stereo make 1000 / (2 *
            // 2) = 250 frames. The checks on the format chunk keep the divisor above zero.
            info.frames = size / (uint32_t(info.channels) * uint32_t(info.bitsPerSample / 8));
            return info;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

}  // namespace

WavInfo ReadWavInfo(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    uint32_t dataBytes = 0;
    return ReadHeader(in, path, dataBytes);
}

std::vector<int16_t> ReadWavSamples(const std::filesystem::path& path, WavInfo* infoOut) {
    std::ifstream in(path, std::ios::binary);
    uint32_t dataBytes = 0;
    WavInfo info = ReadHeader(in, path, dataBytes);
    std::vector<unsigned char> raw(dataBytes);
    // The stated size must really be present here. ReadWavInfo() does not test that, so it can
    // succeed on a file that this function rejects.
    if (!in.read(reinterpret_cast<char*>(raw.data()), dataBytes))
        Fail(path, "data chunk cut short");
    std::vector<int16_t> samples;
    if (info.bitsPerSample == 16) {
        samples.resize(dataBytes / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(U16(&raw[2 * i]));
    } else {
        samples.resize(dataBytes);
        // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 255 becomes 127 * 256 =
        // 32512 and 0 becomes -32768.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>((int(raw[i]) - 128) << 8);
    }
    if (infoOut) *infoOut = info;
    return samples;
}

}  // namespace platform
