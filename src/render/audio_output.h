// audio_output.h: plays the engine's audio through SDL2's audio device: every audible voice
// (sources and one-shots, with their volumes, pitch and loops) mixed each frame a little ahead
// of the device.
//
// With no sound device the game runs silent, with one log line. The engine stays the truth for
// what plays and where in each clip it is; a voice first heard is started from its beginning
// (a few milliseconds late) rather than joined part-way.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace render {

class AudioOutput {
public:
    explicit AudioOutput(platform::Engine& engine);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// A device is open.
    bool open() const { return device_ != 0; }
    /// Queues what the voices play next; call once per frame.
    void Mix();
    /// Stops output while the app is paused.
    void SetPaused(bool paused);

private:
    struct Clip {
        std::vector<int16_t> samples;
        int channels = 1;
        int rate = 44100;
        bool failed = false;
    };
    struct Track {
        double delay = 0;
        double lastPosition = 0;
        int seenFrame = 0;
    };
    const Clip& ClipNamed(const std::string& name);

    platform::Engine& engine_;
    uint32_t device_ = 0;
    int rate_ = 48000;
    bool paused_ = false;
    int frame_ = 0;
    std::map<std::string, Clip> clips_;
    std::map<std::string, Track> tracks_;
    std::vector<float> mix_;
    std::vector<int16_t> out_;
};

}  // namespace render
