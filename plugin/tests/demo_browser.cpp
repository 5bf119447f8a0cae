// A tiny browser for `make demo`: embeds the plug-in in a window, feeds it
// a Vo document, presses Start and shows what the plug-in asked for.
//   xvo-demo-browser DOCUMENT [SECONDS]
#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "browser_host.h"
#include "vo_companion/plugin_instance.h"

namespace {

void pump(XtAppContext context, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        while (XtAppPending(context))
            XtAppProcessEvent(context, XtIMAll);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: xvo-demo-browser DOCUMENT [SECONDS]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double seconds = argc > 2 ? std::atof(argv[2]) : 1.0;

    XtAppContext context;
    int xt_argc = 1;
    Widget shell = XtOpenApplication(&context, "XvoDemo", nullptr, 0, &xt_argc, argv, nullptr,
                                     applicationShellWidgetClass, nullptr, 0);
    XtVaSetValues(shell, XtNwidth, 240, XtNheight, 60, nullptr);
    XtRealizeWidget(shell);

    const PluginEntryPoints& plugin = load_plugin();
    std::printf("plug-in: %s\n", plugin.get_mime_description());
    NPP_t instance{};
    char type[] = "application/x-vo";
    if (plugin.create(type, &instance, NP_EMBED, 0, nullptr, nullptr, nullptr) != NPERR_NO_ERROR)
        return 1;
    NPSetWindowCallbackStruct info{};
    info.display = XtDisplay(shell);
    NPWindow window{};
    window.window = reinterpret_cast<void*>(XtWindow(shell));
    window.width = 240;
    window.height = 60;
    window.ws_info = &info;
    plugin.set_window(&instance, &window);

    NPStream stream{};
    stream.url = argv[1];
    uint16_t stream_type = NP_NORMAL;
    plugin.new_stream(&instance, nullptr, &stream, false, &stream_type);
    plugin.write(&instance, &stream, 0, static_cast<int32_t>(document.size()), document.data());
    const NPError result = plugin.destroy_stream(&instance, &stream, NPRES_DONE);
    auto* record = static_cast<PluginInstance*>(instance.pdata);
    std::printf("document read: %s; showing %s\n", result == NPERR_NO_ERROR ? "yes" : "no",
                record->status_widget ? XtName(record->status_widget) : "nothing");
    pump(context, seconds);

    if (record->state == WAITING && record->status_widget) {
        std::printf("pressing Start\n");
        XtCallCallbacks(record->status_widget, XtNcallback, nullptr);
    }
    for (const std::string& url : browser_ledger().requested_urls)
        std::printf("the plug-in asked the browser for: %s\n", url.c_str());

    std::fflush(stdout);
    NPStream reply{};
    plugin.new_stream(&instance, nullptr, &reply, false, &stream_type);
    std::string answer = "0\nremote calendar: started\n";
    plugin.write(&instance, &reply, 0, static_cast<int32_t>(answer.size()), answer.data());
    plugin.destroy_stream(&instance, &reply, NPRES_DONE);
    pump(context, seconds);

    plugin.destroy(&instance, nullptr);
    std::printf("allocations left: %zu\n", browser_ledger().live.size());
    return 0;
}
