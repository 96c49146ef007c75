// internet_checker.h: the connectivity watch. Once the start-up's splash step has passed and the
// remote switch "ShowInternetDialogue" is on, it shows a blocking platform dialogue while the
// device is offline, at most once every TimeCheckAterTime seconds of game time; the dialogue's
// OK button opens the platform's Wi-Fi settings.
//
// Threads: the watch runs on the main thread; the dialogue is built and shown on the host's UI
// thread and its button runs there. The open flag is the only state the two share: an atomic
// kept in a shared cell, so a button pressed after the watch's object is gone is still safe.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "platform/engine/component.h"

namespace KorvaneMediation {

class SDKManager;

class InternetChecker : public platform::Component {
public:
    static constexpr std::string_view kDialogueTitle = "No Internet Connection";
    static constexpr std::string_view kDialogueMessage =
        "No Internet Connection, Please Connect To Internet To Proceed";

    /// The kit; gives the ShowInternetDialogue switch.
    platform::Ref<SDKManager> sDKManager;
    /// Least time between two offline dialogues, seconds of game time.
    float TimeCheckAterTime = 10;
    /// When the watch started, then when the dialogue was last shown (game time); 0: no wait.
    float LastCheckedTime = 0;

    /// The dialogue is on screen (any thread).
    bool DialogueIsOpened() const { return dialogueIsOpened_->load(); }

    /// Shows the offline dialogue with `onOkClicked` as its button's action (main thread).
    void ShowDialog(std::function<void()> onOkClicked);
    /// Opens the platform's Wi-Fi settings (the button's action, on the UI thread).
    void OpenInternetSettings();

    void Start() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;

private:
    void ShowAndroidDialogue();

    std::shared_ptr<std::atomic<bool>> dialogueIsOpened_ =
        std::make_shared<std::atomic<bool>>(false);
};

}  // namespace KorvaneMediation
