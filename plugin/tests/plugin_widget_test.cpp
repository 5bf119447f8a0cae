// The status widget in a real top-level shell on an X server (run under
// Xvfb): labels, the Start button and its callback.
// GoogleTest first: the X headers define macros (None, Status) it uses as names.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xaw/Command.h>
#include <X11/Xaw/Label.h>
#include <X11/Xresource.h>
#include <cstdlib>
#include <string>

#include "browser_host.h"
#include "vo_companion/plugin_instance.h"

namespace {

// The context and the shell are opened once and shared by the whole suite, so a change to the
// display's resource database outlasts the test that made it.
XtAppContext app_context;
Widget toplevel;

// With auto-start off, the instance stops in WAITING once the document is in, so a test can look
// at the Start button before any request goes out.
const char* const kManualDocument = "action=http://apps.example/start\nauto-start=false\n";

std::string label_of(Widget widget)
{
    // XtVaGetValues hands back a pointer to the widget's own string, which must not be freed; the
    // returned std::string is a copy that outlives the widget.
    char* label = nullptr;
    XtVaGetValues(widget, XtNlabel, &label, nullptr);
    return label ? label : "";
}

void process_pending_events()
{
    // XSync waits until the server has handled the requests sent so far, so the events they caused
    // are already queued when the loop starts looking.
    XSync(XtDisplay(toplevel), False);
    while (XtAppPending(app_context))
        XtAppProcessEvent(app_context, XtIMAll);
}

class PluginWidget : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        int argc = 1;
        // Xt may rewrite the argument list, so the name is a writable array and argv ends with a
        // null pointer.
        char name[] = "xvo-widget-test";
        char* argv[] = {name, nullptr};
        toplevel = XtOpenApplication(&app_context, "XvoTest", nullptr, 0, &argc, argv, nullptr,
                                     applicationShellWidgetClass, nullptr, 0);
        // Xt refuses to realize a shell of zero width or height, so the size comes first; XtWindow
        // in give_window has a window to return only after realization.
        XtVaSetValues(toplevel, XtNwidth, 320, XtNheight, 120, nullptr);
        XtRealizeWidget(toplevel);
    }

    void SetUp() override { browser_ledger().reset(); }

    void TearDown() override
    {
        // A test may create one instance or both; a null pdata marks a slot that has nothing to
        // destroy.
        for (NPP_t* instance : {&first_, &second_}) {
            if (instance->pdata)
                plugin_.destroy(instance, nullptr);
        }
        process_pending_events();
        EXPECT_TRUE(browser_ledger().live.empty());
        EXPECT_EQ(browser_ledger().bad_frees, 0);
    }

    void create(NPP_t* instance)
    {
        char type[] = "application/x-vo";
        ASSERT_EQ(plugin_.create(type, instance, NP_EMBED, 0, nullptr, nullptr, nullptr), NPERR_NO_ERROR);
    }

    // window_ and info_ are fixture members, so the pointers passed here stay valid after the
    // call, through to the destroy in TearDown.
    void give_window(NPP_t* instance)
    {
        info_.display = XtDisplay(toplevel);
        window_.window = reinterpret_cast<void*>(XtWindow(toplevel));
        window_.width = 320;
        window_.height = 120;
        window_.ws_info = &info_;
        ASSERT_EQ(plugin_.set_window(instance, &window_), NPERR_NO_ERROR);
    }

    void send_document(NPP_t* instance, const char* document)
    {
        // The stream lives only in this call, so it is opened, given the whole text in one write
        // at offset 0, and destroyed before returning.
        NPStream stream{};
        stream.url = "http://pages.example/doc.xvo";
        uint16_t type = NP_NORMAL;
        ASSERT_EQ(plugin_.new_stream(instance, nullptr, &stream, false, &type), NPERR_NO_ERROR);
        std::string text = document;
        plugin_.write(instance, &stream, 0, static_cast<int32_t>(text.size()), text.data());
        ASSERT_EQ(plugin_.destroy_stream(instance, &stream, NPRES_DONE), NPERR_NO_ERROR);
    }

    // Valid only after create, because pdata starts out null.
    static PluginInstance& record(NPP_t& instance) { return *static_cast<PluginInstance*>(instance.pdata); }

    const PluginEntryPoints& plugin_ = load_plugin();
    NPP_t first_{};
    NPP_t second_{};
    NPWindow window_{};
    NPSetWindowCallbackStruct info_{};
};

TEST_F(PluginWidget, LoadingLabelShowsItsText)
{
    create(&first_);
    give_window(&first_);
    Widget status = record(first_).status_widget;
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(XtName(status), "Vo_Loading");
    // The class is compared exactly: a Command widget is a subclass of Label but would fail here.
    EXPECT_EQ(XtClass(status), labelWidgetClass);
    EXPECT_EQ(label_of(status), "Loading...");
    Dimension width = 0;
    XtVaGetValues(status, XtNwidth, &width, nullptr);
    EXPECT_EQ(width, 320);
}

TEST_F(PluginWidget, StateReachedBeforeTheWindowIsShownWhenItAppears)
{
    create(&first_);
    send_document(&first_, kManualDocument);
    // Without a window there is no widget, yet the state still advances to WAITING.
    EXPECT_EQ(record(first_).status_widget, nullptr);
    EXPECT_EQ(record(first_).state, WAITING);
    give_window(&first_);
    Widget status = record(first_).status_widget;
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(XtName(status), "Vo_Start");
    EXPECT_EQ(label_of(status), "Start");
}

TEST_F(PluginWidget, StartButtonSendsTheRequestOnce)
{
    create(&first_);
    give_window(&first_);
    send_document(&first_, kManualDocument);
    // Read after send_document, since the widget changes along with the state.
    Widget button = record(first_).status_widget;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(XtClass(button), commandWidgetClass);
    EXPECT_TRUE(browser_ledger().requested_urls.empty());

    // Runs the button's callback list directly, so no pointer events have to be simulated.
    XtCallCallbacks(button, XtNcallback, nullptr);
    process_pending_events();

    ASSERT_EQ(browser_ledger().requested_urls.size(), 1u);
    EXPECT_EQ(record(first_).state, STARTING);
    EXPECT_EQ(record(first_).parse_reply, 1);
    Widget status = record(first_).status_widget;
    ASSERT_NE(status, nullptr);
    // The old pointer is only compared, not dereferenced, as its widget has been replaced.
    EXPECT_NE(status, button);
    EXPECT_STREQ(XtName(status), "Vo_Starting");
    EXPECT_EQ(label_of(status), "Starting...");
}

TEST_F(PluginWidget, LabelResourcesAreInstalledOncePerDisplay)
{
    create(&first_);
    give_window(&first_);
    XrmDatabase database = XtDatabase(XtDisplay(toplevel));
    // A changed label survives a second instance: the defaults are not put again.
    XrmPutStringResource(&database, "*Vo_Loading.label", "Patience...");
    create(&second_);
    give_window(&second_);
    EXPECT_EQ(label_of(record(second_).status_widget), "Patience...");
    char* type = nullptr;
    XrmValue value;
    ASSERT_TRUE(XrmGetResource(database, "VoPlugin_BeenHere", "VoPlugin_BeenHere", &type, &value));
    EXPECT_STREQ(static_cast<const char*>(static_cast<void*>(value.addr)), "YES");
    // Puts the text back for later tests, which share this database and may expect "Loading...".
    XrmPutStringResource(&database, "*Vo_Loading.label", "Loading...");
}

}  // namespace
