/*
 * Simulates the Android side of the app: toasts, dialogues, other screens, pausing and the
 * advertising id. App code calls in, partly on the host's UI thread, and the person's actions
 * arrive through PressButton and PressBack, which post their work to that thread. mutex_ guards
 * the recorded lists and the advertising settings, while the failure switches are read without it.
 * OnPhase supplies the frame time that stamps toasts and runs held UI tasks.
 */
#include "platform/host/android_host.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace platform {

namespace {

// Screens the stand-in can open; any other action fails as on a device without a handler.
constexpr std::array<std::string_view, 5> kKnownIntentActions = {
    kWifiSettingsAction,
    "android.settings.SETTINGS",
    "android.settings.WIRELESS_SETTINGS",
    "android.settings.DATA_ROAMING_SETTINGS",
    "android.settings.APPLICATION_DETAILS_SETTINGS",
};

// Copies the button texts but not the listeners, so a view can be handed out without giving access
// to app callbacks. Absent buttons stay empty at the same index.
DialogView ViewOf(int id, const AlertDialogSpec& spec) {
    DialogView v{id, spec.title, spec.message, spec.cancelable, {}};
    for (size_t i = 0; i < spec.buttons.size(); ++i)
        if (spec.buttons[i]) v.buttonTexts[i] = spec.buttons[i]->text;
    return v;
}

}  // namespace

// With settleThreads the UI thread runs in Inline mode instead of Real. Exceptions passed to the
// handler are logged through the engine's log, which is captured by reference and so must outlive
// the thread.
AndroidHost::AndroidHost(Engine& engine)
    : EngineModule(engine),
      device_(engine.Module<Device>()),
      activity_(*this, "com.korvane.sniper.GameActivity"),
      uiThread_(
          "host-ui",
          [&log = engine.log()](const std::string&, std::string_view what) {
              log.Errorf("UI thread: uncaught exception: {}", what);
          },
          engine.config().settleThreads ? TaskThread::Mode::Inline : TaskThread::Mode::Real) {
    if (engine.config().settleThreads) SetSettleEachFrame(true);
}

AndroidHost::~AndroidHost() {
    // Posted presses use this, mutex_ and the dialogue list, so the thread is stopped while those
    // members still exist.
    uiThread_.Stop();
}

void AndroidHost::SetFailing(HostFeature feature, bool failing) {
    failing_[static_cast<size_t>(feature)] = failing;
}

bool AndroidHost::failing(HostFeature feature) const {
    return failing_[static_cast<size_t>(feature)].load();
}

Activity* AndroidHost::currentActivity() {
    // Callers must expect nullptr while this feature is set to fail.
    return failing(HostFeature::CurrentActivity) ? nullptr : &activity_;
}

void AndroidHost::RequireUiThread(std::string_view what) const {
    if (!uiThread_.IsCurrent())
        throw HostError(fmt::format("{} can only be shown from the UI thread", what));
}

// ---- UI thread, toasts ------------------------------------------------------------------------

void AndroidHost::RunOnUiThread(std::function<void()> task) {
    // Thrown to the caller before anything is queued, so a failed call leaves no task behind.
    if (failing(HostFeature::UiThread)) throw HostError("the activity is finishing");
    uiThread_.Post(std::move(task));
}

void AndroidHost::ShowToast(std::string text, ToastDuration duration) {
    // The thread is checked before the failure switch, so a call from the wrong thread gets that
    // error even while toasts are set to fail.
    RequireUiThread("toasts");
    if (failing(HostFeature::Toast)) throw HostError("the notification service refused the toast");
    engine().log().Infof("Host: toast '{}'", text);
    std::lock_guard lock(mutex_);
    // Stamped with the time taken at the last Input phase, the same clock ToastOnScreen compares
    // against.
    toasts_.push_back({std::move(text), duration, frameTime_.load()});
}

std::vector<ToastRecord> AndroidHost::toasts() const {
    std::lock_guard lock(mutex_);
    return toasts_;
}

std::optional<ToastRecord> AndroidHost::ToastOnScreen() const {
    std::lock_guard lock(mutex_);
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    return platform::ToastOnScreen(toasts_, frameTime_.load());
}

// ---- dialogues --------------------------------------------------------------------------------

int AndroidHost::ShowDialog(AlertDialogSpec spec) {
    RequireUiThread("dialogues");
    if (failing(HostFeature::AlertDialog))
        throw HostError("unable to add the dialogue window: is the activity running?");
    engine().log().Infof("Host: dialogue '{}' shown", spec.title);
    std::lock_guard lock(mutex_);
    const int id = nextDialogId_++;
    // The view is made before the spec is moved into the open list. shownDialogs_ keeps a record
    // after the dialogue closes; openDialogs_ holds it until then.
    shownDialogs_.push_back(ViewOf(id, spec));
    openDialogs_.push_back({id, std::move(spec)});
    return id;
}

std::optional<DialogView> AndroidHost::visibleDialog() const {
    std::lock_guard lock(mutex_);
    if (openDialogs_.empty()) return std::nullopt;
    // The last entry is the one on top.
    return ViewOf(openDialogs_.back().id, openDialogs_.back().spec);
}

std::vector<DialogView> AndroidHost::shownDialogs() const {
    std::lock_guard lock(mutex_);
    return shownDialogs_;
}

void AndroidHost::CloseDialog(int id) {
    std::lock_guard lock(mutex_);
    // Removed by id, not from the end, because a listener may have opened another dialogue above
    // this one. An id that is already gone changes nothing.
    std::erase_if(openDialogs_, [id](const OpenDialog& d) { return d.id == id; });
}

// Picks the top dialogue on the calling thread, where a missing dialogue or button throws at once.
// The task carries the id, so the press reaches that dialogue even if another opens on top before
// it runs.
std::future<void> AndroidHost::PressButton(DialogButton button) {
    int id = 0;
    {
        std::lock_guard lock(mutex_);
        if (openDialogs_.empty()) throw std::logic_error("no dialogue is open");
        const OpenDialog& top = openDialogs_.back();
        if (!top.spec.button(button))
            throw std::logic_error(fmt::format("the dialogue '{}' has no {} button", top.spec.title,
                                               DialogButtonName(button)));
        id = top.id;
    }
    return uiThread_.PostWithCompletion([this, id, button] {
        std::function<void()> listener;
        {
            std::lock_guard lock(mutex_);
            auto it = std::find_if(openDialogs_.begin(), openDialogs_.end(),
                                   [id](const OpenDialog& d) { return d.id == id; });
            if (it == openDialogs_.end()) return;  // closed before the press arrived
            engine().log().Infof("Host: dialogue '{}': {} pressed", it->spec.title,
                                 it->spec.button(button)->text);
            // The listener is copied out and runs after the lock is released, since it may show a
            // toast or dialogue, which takes mutex_ itself, and a change to the list could move or
            // remove the entry.
            listener = it->spec.button(button)->onClick;
        }
        try {
            if (listener) listener();
        } catch (...) {
            // A listener that throws still closes its dialogue; the exception then goes on to the
            // UI thread's task handling.
            CloseDialog(id);
            throw;
        }
        // The dialogue stays open while its listener runs. If the listener of dialogue 1 shows
        // dialogue 2, the list goes from {1, 2} to {2}, and 2 is what the person sees next.
        CloseDialog(id);
    });
}

std::future<void> AndroidHost::PressBack() {
    int id = 0;
    {
        std::lock_guard lock(mutex_);
        if (openDialogs_.empty()) throw std::logic_error("no dialogue is open");
        id = openDialogs_.back().id;
    }
    return uiThread_.PostWithCompletion([this, id] {
        std::lock_guard lock(mutex_);
        // A dialogue that is not cancellable stays open without an error, as does anything opened
        // above the one chosen.
        std::erase_if(openDialogs_,
                      [id](const OpenDialog& d) { return d.id == id && d.spec.cancelable; });
    });
}

// ---- other screens, activity state ------------------------------------------------------------

void AndroidHost::StartActivity(std::string_view intentAction) {
    if (failing(HostFeature::StartActivity))
        throw HostError(fmt::format("could not start a screen for '{}'", intentAction));
    // The whole action must match, and a refused action is not recorded in startedIntents_.
    if (std::find(kKnownIntentActions.begin(), kKnownIntentActions.end(), intentAction) ==
        kKnownIntentActions.end())
        throw HostError(fmt::format("no screen handles the intent action '{}'", intentAction));
    engine().log().Infof("Host: screen '{}' opened", intentAction);
    std::lock_guard lock(mutex_);
    startedIntents_.emplace_back(intentAction);
}

std::vector<std::string> AndroidHost::startedIntents() const {
    std::lock_guard lock(mutex_);
    return startedIntents_;
}

int AndroidHost::wifiSettingsOpened() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count(startedIntents_.begin(), startedIntents_.end(), kWifiSettingsAction));
}

void AndroidHost::SetActivityPaused(bool paused) {
    // The host's own flag changes at once, while the game is told by request through the device.
    activityPaused_ = paused;
    device_.RequestPause(paused);
}

// ---- advertising identifier -------------------------------------------------------------------

AdvertisingIdInfo AndroidHost::GetAdvertisingIdInfo() {
    // Counted before the failure check, so refused requests are included.
    ++advertisingIdRequests_;
    if (failing(HostFeature::AdvertisingId))
        throw HostError("the advertising-identifier service is not available");
    AdvertisingIdInfo info;
    {
        // The flag and the id are read under one lock, so the answer cannot mix an old setting
        // with a new one.
        std::lock_guard lock(mutex_);
        info.limitAdTracking = limitAdTracking_;
        info.id = limitAdTracking_ ? std::string(kZeroAdvertisingId) : advertisingId_;
    }
    engine().log().Debug(fmt::format("Host: advertising id {}", RedactIdentifier(info.id)));
    return info;
}

void AndroidHost::SetAdvertisingId(std::string id) {
    std::lock_guard lock(mutex_);
    advertisingId_ = std::move(id);
}

void AndroidHost::SetLimitAdTracking(bool limit) {
    std::lock_guard lock(mutex_);
    limitAdTracking_ = limit;
}

// ---- frame ------------------------------------------------------------------------------------

void AndroidHost::OnPhase(FramePhase phase) {
    // Other threads read this copy instead of asking the engine's clock, and it stays the same
    // until the next Input phase.
    if (phase == FramePhase::Input) frameTime_ = engine().time().unscaledTime();
    // Held tasks run after the frame's update, so what they change is seen by later phases or the
    // next frame.
    if (phase == FramePhase::AfterUpdate && uiThread_.held()) uiThread_.RunHeld();
}

void AndroidHost::OnShutdown() {
    // Stops UI work at engine shutdown, ahead of the destructor, which calls Stop again.
    uiThread_.Stop();
}

}  // namespace platform
