/*
 * Sorts copies of the two lists, pairs them by index and turns them into alternating background
 * and foreground switches. Each pause must come after the previous resume and before its own, and
 * the first failure empties the result and leaves a message in the error text.
 */
#include "app/background_timeline.h"

#include <algorithm>

#include <fmt/format.h>

namespace app {

std::vector<BackgroundSwitch> BackgroundTimeline(const std::vector<double>& pauseAt,
                                                 const std::vector<double>& resumeAt,
                                                 std::string& error) {
    error.clear();
    if (resumeAt.size() > pauseAt.size()) {
        error = "--resume-at needs a --pause-at before it";
        return {};
    }
    std::vector<double> pauses = pauseAt, resumes = resumeAt;
    std::sort(pauses.begin(), pauses.end());
    std::sort(resumes.begin(), resumes.end());
    std::vector<BackgroundSwitch> timeline;
    // Below any accepted pause, so a first pause at 0 passes the overlap test.
    double previousResume = -1;
    for (size_t i = 0; i < pauses.size(); ++i) {
        if (pauses[i] < 0) {
            error = fmt::format("--pause-at {} is before the start", pauses[i]);
            return {};
        }
        if (pauses[i] <= previousResume) {
            error = fmt::format("--pause-at {} comes while the app is still in the background",
                                pauses[i]);
            return {};
        }
        timeline.push_back({pauses[i], true});
        if (i < resumes.size()) {
            if (resumes[i] <= pauses[i]) {
                error = fmt::format("--resume-at {} is not after its --pause-at {}", resumes[i],
                                    pauses[i]);
                return {};
            }
            timeline.push_back({resumes[i], false});
            previousResume = resumes[i];
        } else {
            // Makes a further pause fail the overlap test: with pauses 5 and 9 and no resume, 9 is
            // rejected.
            previousResume = 1e300;
        }
    }
    return timeline;
}

}  // namespace app
