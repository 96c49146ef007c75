/*
 * Drives the X server over its own connection, which the constructor opens and the methods share
 * through Impl. Focusing or resizing by title first looks the window up afresh, so no window id is
 * kept between calls. Without a connection, those calls return false and FocusOwnWindow does
 * nothing.
 */
#include "window/x_focus.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

namespace {

/// A window that went away between the query and the focus request is no failure of the test's.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

struct XFocus::Impl {
    Display* display = nullptr;
    Window own = 0;
};

XFocus::XFocus() : impl_(std::make_unique<Impl>()) {
    impl_->display = XOpenDisplay(nullptr);
    // Xlib's default handler ends the process on a protocol error; the replacement applies to the
    // whole process, not just this connection.
    if (impl_->display) XSetErrorHandler(IgnoreXErrors);
}

XFocus::~XFocus() {
    if (!impl_->display) return;
    if (impl_->own) XDestroyWindow(impl_->display, impl_->own);
    XCloseDisplay(impl_->display);
}

bool XFocus::ok() const {
    return impl_->display != nullptr;
}

namespace {

// The top-level window called `title`, or 0.
Window FindWindow(Display* display, const std::string& title) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    // Only direct children of the root are checked, bottom of the stack first, so with duplicate
    // titles the lowest window wins.
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

bool XFocus::FocusWindow(const std::string& title) {
    Display* display = impl_->display;
    if (!display) return false;
    Window found = FindWindow(display, title);
    if (!found) return false;
    XSetInputFocus(display, found, RevertToParent, CurrentTime);
    // Requests are buffered; this sends them and waits until the server has processed them. True
    // means the window was found, since a rejected request is still ignored.
    XSync(display, False);
    return true;
}

bool XFocus::ResizeWindow(const std::string& title, int width, int height) {
    Display* display = impl_->display;
    if (!display) return false;
    Window found = FindWindow(display, title);
    if (!found) return false;
    XResizeWindow(display, found, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
    return true;
}

void XFocus::FocusOwnWindow() {
    Display* display = impl_->display;
    if (!display) return;
    // Zero means not yet created; later calls reuse the same window.
    if (!impl_->own) {
        impl_->own =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
        XMapWindow(display, impl_->own);
    }
    XSetInputFocus(display, impl_->own, RevertToParent, CurrentTime);
    XSync(display, False);
}

}  // namespace testing_support
