/*
 * Tests the connection on every Update and, when a dialogue is due, hands its construction to the
 * host's UI thread. Control runs from Update through ShowAndroidDialogue to ShowDialog, and the OK
 * button leads back to OnInternetOkButtonClicked. The open flag ties the ends together: it is
 * raised before the dialogue is requested and lowered once the button's action has run.
 */
#include "kit/utilities/internet_checker.h"

#include <exception>
#include <string>

#include "kit/facade/kit_flags.h"
#include "kit/startup/device_access.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/print.h"
#include "platform/core/guarded_call.h"
#include "platform/engine/engine.h"
#include "platform/host/android_host.h"

namespace KorvaneMediation {

namespace {

/// Opens the Wi-Fi settings from `host`'s current screen and closes the dialogue's flag.
void OnInternetOkButtonClicked(platform::AndroidHost& host, const Print& print,
                               std::atomic<bool>& dialogueIsOpened) {
    platform::GuardedCall(
        [&] {
            platform::Activity* activity = host.currentActivity();
            if (!activity) throw std::runtime_error("no current activity");
            activity->StartActivity(platform::kWifiSettingsAction);
        },
        [&](std::string_view error) {
            if (print.IsEnabled()) print.Message({Print::error, "OpenInternetSettings", error});
        });
    // Runs whether or not the settings opened, so a failed attempt does not block later dialogues.
    dialogueIsOpened.store(false);
}

}  // namespace

void InternetChecker::Fields(platform::FieldVisitor& v) {
    v("sDKManager", sDKManager);
    v("TimeCheckAterTime", TimeCheckAterTime);
}

void InternetChecker::Start() {
    // The start counts as a check: started at 2 s with a 10 s interval, the first dialogue can
    // come at 12 s.
    LastCheckedTime = static_cast<float>(engine().time().time());
    // Update stays idle until other code raises this flag again.
    KitFlags::Of(engine()).StartCheckingInternetConnection.store(false);
}

void InternetChecker::Update() {
    if (!KitFlags::Of(engine()).StartCheckingInternetConnection.load()) return;
    if (!SDKManager::ShowInternetDialogue(engine().prefs())) return;
    if (IsDeviceReachable(engine())) return;
    const float now = static_cast<float>(engine().time().time());
    // With a dialogue at 20 s and an interval of 10, a frame at 29.5 s returns here and one at 30
    // s goes on.
    if (LastCheckedTime != 0 && now - LastCheckedTime < TimeCheckAterTime) return;
    ShowAndroidDialogue();
    // Stored even if ShowAndroidDialogue returned early because a dialogue was open, so the
    // interval starts again in that case too.
    LastCheckedTime = now;
}

void InternetChecker::ShowAndroidDialogue() {
    if (IsDeviceReachable(engine()) || DialogueIsOpened()) return;
    dialogueIsOpened_->store(true);
    platform::AndroidHost& host = engine().Module<platform::AndroidHost>();
    const Print& print = Print::Of(engine());
    // The callback captures no `this`; it copies the shared cell, which keeps the flag alive for
    // as long as the button can be pressed. Print is looked up here because Print::Of belongs to
    // the main thread.
    ShowDialog([&host, &print, opened = dialogueIsOpened_] {
        OnInternetOkButtonClicked(host, print, *opened);
    });
}

void InternetChecker::OpenInternetSettings() {
    // Follows the same path as the button, so it also lowers the open flag.
    OnInternetOkButtonClicked(engine().Module<platform::AndroidHost>(), Print::Of(engine()),
                              *dialogueIsOpened_);
}

void InternetChecker::ShowDialog(std::function<void()> onOkClicked) {
    const Print& print = Print::Of(engine());
    auto report = [&print](std::string_view error) {
        if (print.IsEnabled()) print.Message({Print::error, "Show Internet Dialogue", error});
    };
    platform::GuardedCall(
        [&] {
            platform::Activity* activity =
                engine().Module<platform::AndroidHost>().currentActivity();
            if (!activity) throw std::runtime_error("no current activity");
            activity->RunOnUiThread([activity, onOkClicked = std::move(onOkClicked), report] {
                // The outer guard covers only finding the activity and handing over the work. This
                // body may run later on another thread, so it needs a guard of its own.
                platform::GuardedCall(
                    [&] {
                        // Pausing the screen stops the game while the dialogue is up.
                        activity->Pause();
                        platform::AlertDialogBuilder(*activity)
                            .SetTitle(std::string(kDialogueTitle))
                            .SetMessage(std::string(kDialogueMessage))
                            .SetPositiveButton(
                                "OK",
                                [activity, onOkClicked] {
                                    // Resume is requested only after the action returns; an empty
                                    // action still resumes the screen.
                                    if (onOkClicked) onOkClicked();
                                    activity->RunOnUiThread([activity] { activity->Resume(); });
                                })
                            .SetCancelable(false)
                            .Show();
                    },
                    report);
            });
        },
        report);
}

}  // namespace KorvaneMediation
