// android_host.h: the AndroidHost engine module: stand-ins for the Android host the game runs
// on - the current activity and its UI thread, toasts, native alert dialogues, other screens
// (the Wi-Fi settings), and the advertising-identifier service.
//
// Design: everything is thread-safe; app code reaches the host from the main thread, the UI
// thread and service threads alike. As on the platform, toasts and dialogues may only be shown on
// the UI thread (elsewhere they throw), which catches code that forgets to post there. Each
// feature can be told to fail (SetFailing) so tests can drive the callers' error paths. The
// person's side of the screen (pressing dialogue buttons) is a set of controls for tests and the
// window. The advertising id never reaches the log in clear. The UI thread is a TaskThread; in
// headless runs (EngineConfig::settleThreads) it is an inline one, settled once per frame
// (SetSettleEachFrame).
#pragma once

#include <array>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/task_thread.h"
#include "platform/engine/engine_module.h"
#include "platform/host/activity.h"
#include "platform/host/advertising_id.h"
#include "platform/host/alert_dialog.h"
#include "platform/host/host_error.h"
#include "platform/host/toast.h"

namespace platform {

class Device;

/// What the host can be told to fail.
enum class HostFeature {
    CurrentActivity,  // currentActivity() answers null
    UiThread,         // RunOnUiThread throws
    Toast,            // ShowToast throws
    AlertDialog,      // showing a dialogue throws
    StartActivity,    // opening another screen throws
    AdvertisingId,    // the advertising-identifier service throws
};
inline constexpr size_t kHostFeatureCount = 6;

/// Intent action of the Wi-Fi settings screen.
inline constexpr std::string_view kWifiSettingsAction = "android.settings.WIFI_SETTINGS";

class AndroidHost : public EngineModule {
public:
    explicit AndroidHost(Engine& engine);
    ~AndroidHost() override;

    /// Makes a feature fail (or work again); any thread.
    void SetFailing(HostFeature feature, bool failing);
    bool failing(HostFeature feature) const;

    /// The app's current screen; nullptr while CurrentActivity is told to fail.
    Activity* currentActivity();

    // UI thread.
    /// Queues `task` on the UI thread (any thread). Throws HostError when told to fail.
    void RunOnUiThread(std::function<void()> task);
    bool OnUiThread() const { return uiThread_.IsCurrent(); }
    /// Waits until the UI thread has run everything handed to it (not on the UI thread).
    void DrainForTests() { uiThread_.WaitIdle(); }
    TaskThread& uiThread() { return uiThread_; }
    /// When on (EngineConfig::settleThreads sets it), what is posted to the UI thread (tasks,
    /// dialogue presses) waits until FramePhase::AfterUpdate, which runs it there and waits for
    /// it, so it lands at the same game time on every run. Futures of presses are then ready
    /// only after that frame phase.
    void SetSettleEachFrame(bool settle) { uiThread_.SetHeld(settle); }

    // Toasts.
    /// Shows a short notice. UI thread only; throws HostError elsewhere or when told to fail.
    void ShowToast(std::string text, ToastDuration duration = ToastDuration::Short);
    /// Every toast shown, in order.
    std::vector<ToastRecord> toasts() const;
    /// The toast on screen at the current frame's time.
    std::optional<ToastRecord> ToastOnScreen() const;

    // Dialogues.
    /// Shows a dialogue on top; returns its id. Used by AlertDialogBuilder::Show.
    int ShowDialog(AlertDialogSpec spec);
    /// The top dialogue, if one is open.
    std::optional<DialogView> visibleDialog() const;
    /// Every dialogue shown so far, in order, open or closed.
    std::vector<DialogView> shownDialogs() const;
    /// The person presses a button of the top dialogue: on the UI thread its listener runs and
    /// the dialogue closes; the future is ready then (and carries what the listener threw).
    /// Throws std::logic_error when no dialogue is open or it has no such button.
    std::future<void> PressButton(DialogButton button);
    /// The person presses back: the top dialogue closes if it is cancellable (on the UI thread).
    /// Throws std::logic_error when no dialogue is open.
    std::future<void> PressBack();

    // Other screens.
    /// Every intent action started, in order.
    std::vector<std::string> startedIntents() const;
    /// Times the Wi-Fi settings screen was opened.
    int wifiSettingsOpened() const;

    // Advertising-identifier service.
    /// The advertising id (any thread). Throws HostError when told to fail.
    AdvertisingIdInfo GetAdvertisingIdInfo();
    void SetAdvertisingId(std::string id);
    void SetLimitAdTracking(bool limit);
    int advertisingIdRequests() const { return advertisingIdRequests_.load(); }

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

private:
    friend class Activity;
    void StartActivity(std::string_view intentAction);
    void SetActivityPaused(bool paused);
    void RequireUiThread(std::string_view what) const;
    void CloseDialog(int id);

    Device& device_;
    std::array<std::atomic<bool>, kHostFeatureCount> failing_{};
    std::atomic<double> frameTime_{0};
    std::atomic<bool> activityPaused_{false};
    std::atomic<int> advertisingIdRequests_{0};

    mutable std::mutex mutex_;
    std::vector<ToastRecord> toasts_;
    struct OpenDialog {
        int id;
        AlertDialogSpec spec;
    };
    std::vector<OpenDialog> openDialogs_;  // the last is on top
    std::vector<DialogView> shownDialogs_;
    int nextDialogId_ = 1;
    std::vector<std::string> startedIntents_;
    std::string advertisingId_ = "d2c7a1e4-5b3f-4e8a-9c61-0f7b2a9e4d13";
    bool limitAdTracking_ = false;

    Activity activity_;
    TaskThread uiThread_;  // last: stopped and joined first, while the state above still exists
};

}  // namespace platform
