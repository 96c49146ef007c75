// yield_wait_seconds_script.h: the shared fixed-duration waits that step routines wait on.
//
// A wait object only holds its duration (each co_await counts from its own start), so one shared
// object serves any number of routines at once and waiting allocates nothing. Scaled waits follow
// the time scale (they never end at scale 0); real-time waits follow the wall clock.
//
//     co_await YieldWaitSecondsScript::waitForSeconds1_5;
#pragma once

#include "platform/engine/routine.h"

namespace game::core {

struct YieldWaitSecondsScript {
    YieldWaitSecondsScript() = delete;

    // Scaled game time.
    /// Resumes on the next frame.
    static constexpr platform::WaitForSeconds waitForSeconds0{0.f};
    static constexpr platform::WaitForSeconds waitForSeconds2{2.f};
    static constexpr platform::WaitForSeconds waitForSeconds0_001{0.001f};
    static constexpr platform::WaitForSeconds waitForSeconds0_008{0.008f};
    static constexpr platform::WaitForSeconds waitForSeconds0_5{0.5f};
    static constexpr platform::WaitForSeconds waitForSeconds0_7{0.7f};
    static constexpr platform::WaitForSeconds waitForSeconds1_2{1.2f};
    static constexpr platform::WaitForSeconds waitForSeconds1_5{1.5f};
    static constexpr platform::WaitForSeconds waitForSeconds0_01{0.01f};

    // Real (unscaled) time.
    static constexpr platform::WaitForSecondsRealtime waitForSecondsRealtime0_1{0.1f};
    static constexpr platform::WaitForSecondsRealtime waitForSecondsRealtime0_25{0.25f};
    static constexpr platform::WaitForSecondsRealtime waitForSecondsRealtime0_5{0.5f};
    static constexpr platform::WaitForSecondsRealtime waitForSecondsRealtime0_6{0.6f};
    static constexpr platform::WaitForSecondsRealtime waitForSecondsRealtime0_8{0.8f};
    static constexpr platform::WaitForSecondsRealtime waitForSecondsRealtime1{1.f};
    static constexpr platform::WaitForSecondsRealtime waitForSecondsRealtime2{2.f};
    static constexpr platform::WaitForSecondsRealtime waitForSecondsRealtime2_5{2.5f};
};

}  // namespace game::core
