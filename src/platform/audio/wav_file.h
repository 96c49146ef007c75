// wav_file.h: reads RIFF/WAVE files: the format and length from the header, and PCM samples.
//
// The headless audio module needs only lengths; the window front-end mixes the samples. Only
// uncompressed PCM (8/16-bit) is supported, which is what tools/make_sounds.py writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct WavInfo {
    int channels = 0;
    /// Frames per second, Hz.
    int sampleRate = 0;
    int bitsPerSample = 0;
    /// Sample frames (one sample per channel each).
    uint64_t frames = 0;
    /// Length in seconds.
    double seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

/// Reads the header; throws ContentError naming the file when it is missing or not PCM WAVE.
WavInfo ReadWavInfo(const std::filesystem::path& path);

/// Reads the samples as 16-bit, channels interleaved; throws ContentError like ReadWavInfo.
std::vector<int16_t> ReadWavSamples(const std::filesystem::path& path, WavInfo* info = nullptr);

}  // namespace platform
