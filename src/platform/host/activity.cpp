/*
 * Forwards every call to the owning AndroidHost. The paused flag lives in the host, so Pause,
 * Resume and paused() all work on that shared state.
 */
#include "platform/host/activity.h"

#include "platform/host/android_host.h"

namespace platform {

void Activity::RunOnUiThread(std::function<void()> task) {
    host_.RunOnUiThread(std::move(task));
}

void Activity::StartActivity(std::string_view intentAction) {
    host_.StartActivity(intentAction);
}

void Activity::Pause() {
    host_.SetActivityPaused(true);
}

void Activity::Resume() {
    host_.SetActivityPaused(false);
}

bool Activity::paused() const {
    return host_.activityPaused_.load();
}

}  // namespace platform
