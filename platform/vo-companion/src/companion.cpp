// Stand-in for the plug-in's companion objects: instance set-up and
// tear-down, window handling and parameter processing.
#include <cstdlib>
#include <cstring>

#include "vo_companion/plugin_instance.h"

namespace {

char* copy_text(const char* text) { return text ? strdup(text) : nullptr; }

}  // namespace

void VopNew(PluginInstance* record)
{
    record->query = nullptr;
    record->width = 0;
    record->height = 0;
    record->x_ui_auth_id = 0;
    record->x_print_auth_id = 0;
    record->app_group = None;
    record->toplevel_widget = nullptr;
    record->client_windows = nullptr;
    record->nclient_windows = 0;
}

void VopDestroy(PluginInstance* record)
{
    if (record->status_widget) {
        XtDestroyWidget(record->status_widget);
        record->status_widget = nullptr;
    }
    std::free(record->client_windows);
    record->client_windows = nullptr;
    record->nclient_windows = 0;
}

int VopProcessParams(PluginInstance* record, VoParams* params, VoReturnParams* return_params)
{
    if (!params->action)
        return -1;
    return_params->action = copy_text(params->action);
    return_params->embedded = params->embedded == VoUndef ? VoTrue : params->embedded;
    return_params->width = params->width > 0 ? params->width : record->width;
    return_params->height = params->height > 0 ? params->height : record->height;
    if (params->ui[0] == XUI) {
        const char* display =
            record->plugin_widget ? DisplayString(XtDisplay(record->plugin_widget)) : std::getenv("DISPLAY");
        return_params->ui = copy_text(display ? display : "");
    }
    if (params->print[0] == XPrint)
        return_params->print = copy_text("");
    return_params->x_ui_lbx = params->x_ui_lbx;
    return_params->x_print_lbx = params->x_print_lbx;
    return return_params->action ? 0 : -1;
}

// Window handling: the browser's window must belong to a widget of this
// process's toolkit; the status widget is placed in it.
NPError NPP_SetWindow(NPP instance, NPWindow* window)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    auto* record = static_cast<PluginInstance*>(instance->pdata);
    if (!record || !window || !window->ws_info)
        return NPERR_NO_ERROR;
    const auto* info = static_cast<const NPSetWindowCallbackStruct*>(window->ws_info);
    Widget widget = XtWindowToWidget(info->display, reinterpret_cast<Window>(window->window));
    if (!widget)
        return NPERR_GENERIC_ERROR;
    record->plugin_widget = widget;
    record->width = static_cast<uint16_t>(window->width);
    record->height = static_cast<uint16_t>(window->height);
    VopSetStatusWidget(record, record->state);
    return NPERR_NO_ERROR;
}
