/*
 * Writes or deletes the _XKB_RULES_NAMES property on the default root window, with a display
 * connection opened and closed within each call.
 */
#include "x_rules_names.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Atom rules_names_atom(Display* display) { return XInternAtom(display, "_XKB_RULES_NAMES", False); }

}  // namespace

bool announce_x_layout(const std::string& layout)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // Rules, model, layout, variant and options, each ended by a NUL.
    std::string names = "evdev";
    names += '\0';
    names += "pc105";
    names += '\0';
    names += layout;
    names += '\0';
    // The variant and options are empty, so only their NULs follow: "us" gives 6 + 6 + 3 + 1 + 1 =
    // 17 bytes.
    names += '\0';
    names += '\0';
    XChangeProperty(display, DefaultRootWindow(display), rules_names_atom(display), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(names.data()), static_cast<int>(names.size()));
    // Waits until the server has handled the request, so a client that looks afterwards finds the
    // new value.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool withdraw_x_layout()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XDeleteProperty(display, DefaultRootWindow(display), rules_names_atom(display));
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
