// x_focus.h: moves the X input focus between the game's window and one of the test's own, as a
// player switching apps would, and resizes the game's window. Xlib stays in x_focus.cpp: its macros
// (None, Bool, Status) clash with the engine's names.
#pragma once

#include <memory>
#include <string>

namespace testing_support {

class XFocus {
public:
    /// Connects to $DISPLAY; `ok()` is false when that fails.
    XFocus();
    ~XFocus();
    XFocus(const XFocus&) = delete;
    XFocus& operator=(const XFocus&) = delete;
    bool ok() const;
    /// Gives the focus to the top-level window called `title`; false when there is none.
    bool FocusWindow(const std::string& title);
    /// Resizes the top-level window called `title`, as a player dragging its border would; false
    /// when there is none.
    bool ResizeWindow(const std::string& title, int width, int height);
    /// Gives the focus to a small window of the test's own (made on first use).
    void FocusOwnWindow();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
