/*
 * Collects a dialogue's texts, buttons and cancelable flag in an AlertDialogSpec, which Show hands
 * to the activity's host. Nothing reaches the host before Show, so the setters can run in any
 * order. Each setter returns the builder, so calls can be chained.
 */
#include "platform/host/alert_dialog.h"

#include "platform/core/enum_names.h"
#include "platform/host/activity.h"
#include "platform/host/android_host.h"

namespace platform {

namespace {

constexpr EnumNames<DialogButton, 3> kDialogButtonNames = {{
    {DialogButton::Positive, "positive"},
    {DialogButton::Negative, "negative"},
    {DialogButton::Neutral, "neutral"},
}};

}  // namespace

std::string_view DialogButtonName(DialogButton button) {
    // A value outside the table gives "unknown".
    return NameIn(kDialogButtonNames, button, "unknown");
}

AlertDialogBuilder& AlertDialogBuilder::SetTitle(std::string title) {
    spec_.title = std::move(title);
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetMessage(std::string message) {
    spec_.message = std::move(message);
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetPositiveButton(std::string text,
                                                          std::function<void()> onClick) {
    // The enum value picks the slot, so a second call replaces both text and listener. A button
    // that is never set leaves its slot empty, which differs from a button with empty text.
    spec_.buttons[static_cast<size_t>(DialogButton::Positive)] = {std::move(text),
                                                                  std::move(onClick)};
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetNegativeButton(std::string text,
                                                          std::function<void()> onClick) {
    // Negative has its own slot, so setting it leaves the other two buttons alone.
    spec_.buttons[static_cast<size_t>(DialogButton::Negative)] = {std::move(text),
                                                                  std::move(onClick)};
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetNeutralButton(std::string text,
                                                         std::function<void()> onClick) {
    spec_.buttons[static_cast<size_t>(DialogButton::Neutral)] = {std::move(text),
                                                                 std::move(onClick)};
    return *this;
}

AlertDialogBuilder& AlertDialogBuilder::SetCancelable(bool cancelable) {
    spec_.cancelable = cancelable;
    return *this;
}

int AlertDialogBuilder::Show() {
    // The thread check and the id both come from the host; a HostError it throws passes through to
    // the caller.
    return activity_.host().ShowDialog(spec_);
}

}  // namespace platform
