/*
 * Maps a playing time to a curve value in two steps: ClipTime folds or clamps it into the clip by
 * the wrap mode, and Evaluate then interpolates between the keys around it.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace platform {

float AnimationCurve::Evaluate(float seconds) const {
    if (keys.empty()) return 0;
    if (seconds <= keys.front().first) return keys.front().second;
    if (seconds >= keys.back().first) return keys.back().second;
    auto after = std::upper_bound(keys.begin(), keys.end(), seconds,
                                  [](float t, const auto& k) { return t < k.first; });
    // Once the end checks pass, `after` lies beyond the first key, so stepping back stays inside
    // `keys`.
    auto before = after - 1;
    if (step) return before->second;
    float span = after->first - before->first;
    float f = span > 0 ? (seconds - before->first) / span : 1.f;
    return before->second + (after->second - before->second) * f;
}

float AnimationClipData::ClipTime(double playing) const {
    if (length <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Loop:
            return static_cast<float>(std::fmod(std::max(0.0, playing), length));
        case WrapMode::PingPong: {
            double t = std::fmod(std::max(0.0, playing), 2.0 * length);
            // With length 2, playing 3 gives t = 3 and returns 1, on the way back.
            return static_cast<float>(t > length ? 2.0 * length - t : t);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return static_cast<float>(std::clamp(playing, 0.0, double(length)));
}

}  // namespace platform
