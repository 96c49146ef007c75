// background_timeline.h: when a headless run sends the app to the background and brings it back
// (`sim --pause-at S --resume-at S`, each repeatable). The i-th pause pairs with the i-th resume;
// a last pause without a resume stays in the background to the end of the run.
#pragma once

#include <string>
#include <vector>

namespace app {

struct BackgroundSwitch {
    /// Seconds of the run's timeline (the app's real time, background included).
    double at = 0;
    /// True: to the background; false: back to the foreground.
    bool background = false;
};

/// The switches in time order, or an error text ("" when valid) in `error`.
std::vector<BackgroundSwitch> BackgroundTimeline(const std::vector<double>& pauseAt,
                                                 const std::vector<double>& resumeAt,
                                                 std::string& error);

}  // namespace app
