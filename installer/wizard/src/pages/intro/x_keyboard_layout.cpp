// The X libraries are loaded when first needed, so the wizard starts and
// runs without them (and without an X server) and only loses the preselection.
#include "x_keyboard_layout.h"

#include <QtGlobal>

// After Qt: Xlib defines macros such as Bool and None.
#include <X11/XKBlib.h>
#include <X11/extensions/XKBrules.h>

#include <dlfcn.h>

#include <cstdlib>

namespace {

struct XkbNamesLibrary {
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Bool (*getNamesProp)(Display*, char**, XkbRF_VarDefsPtr) = nullptr;

    bool usable() const { return openDisplay && closeDisplay && getNamesProp; }
};

template <typename Function>
bool bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        qDebug("X keyboard layout: %s", dlerror());
    return function != nullptr;
}

// Opened once and kept for the life of the process.
XkbNamesLibrary load_library()
{
    XkbNamesLibrary loaded;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    void* xkbfile = x11 ? dlopen("libxkbfile.so.1", RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!xkbfile) {
        qDebug("X keyboard layout: %s", dlerror());
        return {};
    }
    if (!bind(x11, "XOpenDisplay", loaded.openDisplay) || !bind(x11, "XCloseDisplay", loaded.closeDisplay) ||
        !bind(xkbfile, "XkbRF_GetNamesProp", loaded.getNamesProp))
        return {};
    return loaded;
}

const XkbNamesLibrary& library()
{
    static const XkbNamesLibrary loaded = load_library();
    return loaded;
}

}  // namespace

std::string current_x_keyboard_layout()
{
    const XkbNamesLibrary& x = library();
    if (!x.usable())
        return {};
    Display* display = x.openDisplay(nullptr);
    if (!display)
        return {};

    XkbRF_VarDefsRec names{};
    x.getNamesProp(display, nullptr, &names);
    std::string layout = names.layout ? names.layout : "";
    std::free(names.model);
    std::free(names.layout);
    std::free(names.variant);
    std::free(names.options);
    x.closeDisplay(display);
    return layout;
}
