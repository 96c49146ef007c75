// alert_dialog.h: the native alert dialogue: a builder for app code, and what the host shows.
//
// App code builds a dialogue with AlertDialogBuilder and shows it on the UI thread, as the
// platform demands. The person's side is AndroidHost::PressButton / PressBack: the button's
// listener then runs on the UI thread, and the dialogue closes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Activity;

enum class DialogButton { Positive, Negative, Neutral };

std::string_view DialogButtonName(DialogButton button);

struct DialogButtonSpec {
    std::string text;
    /// Runs on the UI thread when the button is pressed; may be empty.
    std::function<void()> onClick;
};

struct AlertDialogSpec {
    std::string title;
    std::string message;
    /// The back key closes a cancellable dialogue without running any listener.
    bool cancelable = true;
    /// Indexed by DialogButton.
    std::array<std::optional<DialogButtonSpec>, 3> buttons;

    const std::optional<DialogButtonSpec>& button(DialogButton b) const {
        return buttons[static_cast<size_t>(b)];
    }
};

/// What a person sees of a dialogue (no listeners).
struct DialogView {
    /// Host-wide number of the dialogue, from 1.
    int id = 0;
    std::string title;
    std::string message;
    bool cancelable = true;
    std::array<std::optional<std::string>, 3> buttonTexts;

    const std::optional<std::string>& buttonText(DialogButton b) const {
        return buttonTexts[static_cast<size_t>(b)];
    }
};

class AlertDialogBuilder {
public:
    explicit AlertDialogBuilder(Activity& activity) : activity_(activity) {}

    AlertDialogBuilder& SetTitle(std::string title);
    AlertDialogBuilder& SetMessage(std::string message);
    AlertDialogBuilder& SetPositiveButton(std::string text, std::function<void()> onClick);
    AlertDialogBuilder& SetNegativeButton(std::string text, std::function<void()> onClick);
    AlertDialogBuilder& SetNeutralButton(std::string text, std::function<void()> onClick);
    AlertDialogBuilder& SetCancelable(bool cancelable);

    /// Shows the dialogue on top of any other and returns its id. UI thread only; throws
    /// HostError elsewhere, or when the host is told to fail dialogues.
    int Show();

    const AlertDialogSpec& spec() const { return spec_; }

private:
    Activity& activity_;
    AlertDialogSpec spec_;
};

}  // namespace platform
