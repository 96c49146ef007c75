// audio_clip.h: a named sound asset from content/audio/ (<name>.wav).
//
// A clip is only its name; the audio module knows each clip's length from the file's header.
// In scene files a clip field is the name as a string; an empty name is "no clip".
#pragma once

#include <string>

namespace platform {

struct AudioClip {
    std::string assetName;
    bool valid() const { return !assetName.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace platform
