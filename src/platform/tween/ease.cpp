/*
 * Turns a curve and a progress into eased progress, with no state between calls. Evaluate clamps
 * the progress, settles the end point and then picks a formula. Most families are written once, in
 * their "in" form, and Out and InOut mirror that form to get the other two; the bounce is written
 * in its "out" form and mirrored the other way. A separate table pairs each curve with its name.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/core/enum_names.h"
#include "platform/math/vector.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas with one steepness, meeting at 1/d, 2/d and 2.5/d. Since n is d squared, the
// first reaches 1 at t = 1/d. Each later one is centred between its two edges and raised so that
// it also touches 1 there. For t = 0.5 the second applies: 0.5 - 1.5/2.75 is about -0.0455, giving
// 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}

float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InExpo(float t) {
    // The power alone would give about 0.001 at 0, so the start is set to 0 by hand.
    return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10);
}
float InCirc(float t) {
    // Needs t in 0..1, since a larger t would take the root of a negative number; Evaluate's clamp
    // ensures it.
    return 1 - std::sqrt(1 - t * t);
}
float InBack(float t) {
    // Goes below zero first, to about -0.1 near t = 0.42, before rising to 1.
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float InElastic(float t) {
    // At 0 the formula would leave about -0.0005. At 1 the sine's angle is -pi/2, so it agrees
    // with the fixed value of 1.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float Out(float t, float (*in)(float)) {
    return 1 - in(1 - t);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    // Makes the end exact for every curve, free of rounding in the formulas.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return Out(t, InSine);
        case Ease::InOutSine:
            return InOut(t, InSine);
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return Out(t, InQuad);
        case Ease::InOutQuad:
            return InOut(t, InQuad);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return Out(t, InCubic);
        case Ease::InOutCubic:
            return InOut(t, InCubic);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return Out(t, InQuart);
        case Ease::InOutQuart:
            return InOut(t, InQuart);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return Out(t, InExpo);
        case Ease::InOutExpo:
            return InOut(t, InExpo);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return Out(t, InCirc);
        case Ease::InOutCirc:
            return InOut(t, InCirc);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return Out(t, InBack);
        case Ease::InOutBack:
            return InOut(t, InBack);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return Out(t, InElastic);
        case Ease::InOutElastic:
            return InOut(t, InElastic);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, InBounce);
        case Ease::Flash:
            return t;
        case Ease::InFlash:
            return InQuad(t);
        case Ease::OutFlash:
            return Out(t, InQuad);
        case Ease::InOutFlash:
            return InOut(t, InQuad);
    }
    // Reached only for a value outside the enumerators, which is treated as linear.
    return t;
}

namespace {

// The 32 is the number of rows, one for each enumerator; a new curve needs a row here, a larger
// count and a case in Evaluate.
constexpr EnumNames<Ease, 32> kEaseNames = {{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
    {Ease::Flash, "Flash"},
    {Ease::InFlash, "InFlash"},
    {Ease::OutFlash, "OutFlash"},
    {Ease::InOutFlash, "InOutFlash"},
}};

}  // namespace

std::string_view EaseName(Ease ease) {
    return NameIn(kEaseNames, ease);
}

}  // namespace platform
