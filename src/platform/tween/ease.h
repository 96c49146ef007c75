// ease.h: easing curves: progress 0..1 in, eased progress out (0 at 0 and 1 at 1 for every
// curve; Back and Elastic overshoot in between).
//
// The flash curves here flash no times: Flash is linear and InFlash, OutFlash and InOutFlash
// are the quadratic curves.
#pragma once

#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// Eased progress for progress `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace platform
