// The record the remote-activation plug-in keeps for each embedded
// document, shared with its companion objects (instance set-up and
// tear-down, window handling, parameter processing).
#pragma once

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xag.h>
#include <X11/extensions/security.h>
#include <stdint.h>

#include "npapi/npapi.h"
#include "vo/vo_params.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    VopNoflags = 0,
    VopWmDelWin = 1,
    VopMapped = 16
} WindowFlags;

typedef struct {
    Window win;
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
    uint16_t border_width;
    WindowFlags flags;
    Colormap colormap;
} windowrec;

typedef enum {
    LOADING = 0,
    STARTING = 1,
    WAITING = 2,
    RUNNING = 3
} PluginState;

typedef struct {
    NPP instance;
    int16_t argc;
    char** argn;
    char** argv;
    short parse_reply;  // 0 document expected, 1 request sent, 2 reply seen
    short status;       // status of the last reply, 0 = started
    VoBool dont_reparent;
    char* query;
    PluginState state;
    Widget status_widget;
    Widget plugin_widget;
    uint16_t width;
    uint16_t height;
    XSecurityAuthorization x_ui_auth_id;
    XSecurityAuthorization x_print_auth_id;
    XAppGroup app_group;
    Widget toplevel_widget;
    windowrec* client_windows;
    int nclient_windows;
} PluginInstance;

// Provided by the plug-in: shows `state` in the plug-in area (a label, or
// the Start button). The state is kept when there is no plug-in widget yet
// and shown when the window handling calls this again.
void VopSetStatusWidget(PluginInstance* record, PluginState state);

// Provided by the companion objects.
void VopNew(PluginInstance* record);
void VopDestroy(PluginInstance* record);
int VopProcessParams(PluginInstance* record, VoParams* params, VoReturnParams* return_params);

#ifdef __cplusplus
}
#endif
