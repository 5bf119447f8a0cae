// The status widget in the plug-in area and the Start button.
#include <X11/StringDefs.h>
#include <X11/Xaw/Command.h>
#include <X11/Xaw/Label.h>
#include <X11/Xresource.h>

#include "npapi/npapi.h"
#include "plugin_steps.h"
#include "vo_companion/plugin_instance.h"

namespace {

// Labels of the status widgets, added to a display's resources once.
// The label and command widgets take their text from "label".
void install_default_labels(Display* display)
{
    XrmDatabase database = XtDatabase(display);
    char* type = nullptr;
    XrmValue value;
    if (XrmGetResource(database, "VoPlugin_BeenHere", "VoPlugin_BeenHere", &type, &value))
        return;
    XrmPutStringResource(&database, "*Vo_Loading.label", "Loading...");
    XrmPutStringResource(&database, "*Vo_Starting.label", "Starting...");
    XrmPutStringResource(&database, "*Vo_Start.label", "Start");
    XrmPutStringResource(&database, "VoPlugin_BeenHere", "YES");
}

void StartCB(Widget widget, XtPointer client_data, XtPointer /*call_data*/)
{
    auto* record = static_cast<PluginInstance*>(client_data);
    // The button goes now; the record must not keep it for a second destroy.
    if (record->status_widget == widget)
        record->status_widget = nullptr;
    XtDestroyWidget(widget);
    StartApplication(record);
}

}  // namespace

void VopSetStatusWidget(PluginInstance* record, PluginState state)
{
    if (record->status_widget) {
        XtDestroyWidget(record->status_widget);
        record->status_widget = nullptr;
    }
    // Kept also without a window, so the window handling can show it later.
    record->state = state;
    if (!record->plugin_widget)
        return;

    install_default_labels(XtDisplay(record->plugin_widget));

    Arg args[3];
    Cardinal count = 0;
    XtSetArg(args[count], const_cast<char*>("shadowThickness"), 1);
    ++count;
    XtSetArg(args[count], XtNwidth, record->width);
    ++count;
    XtSetArg(args[count], XtNheight, record->height);
    ++count;

    switch (state) {
    case LOADING:
        record->status_widget =
            XtCreateManagedWidget("Vo_Loading", labelWidgetClass, record->plugin_widget, args, count);
        break;
    case STARTING:
        record->status_widget =
            XtCreateManagedWidget("Vo_Starting", labelWidgetClass, record->plugin_widget, args, count);
        break;
    case WAITING:
        record->status_widget =
            XtCreateManagedWidget("Vo_Start", commandWidgetClass, record->plugin_widget, args, count);
        XtAddCallback(record->status_widget, XtNcallback, StartCB, record);
        break;
    case RUNNING:
        break;
    }
}

void StartApplication(PluginInstance* record)
{
    VopSetStatusWidget(record, STARTING);
    NPN_GetURL(record->instance, record->query, nullptr);
    record->parse_reply = 1;
}
