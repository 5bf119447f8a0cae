// A browser for the plug-in's tests: it loads the plug-in object, provides
// the calls the plug-in makes of a browser, keeps a ledger of every
// allocation and records every URL request.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "npapi/npapi.h"

struct BrowserLedger {
    std::map<void*, std::size_t> live;  // allocations not yet freed
    std::size_t allocations = 0;
    int bad_frees = 0;     // frees of memory not allocated (or freed twice)
    long fail_after = -1;  // allocations to grant before failing; -1 never
    std::vector<std::string> requested_urls;

    void reset() { *this = BrowserLedger(); }
};

BrowserLedger& browser_ledger();

// The plug-in's entry points, looked up in the loaded object.
struct PluginEntryPoints {
    decltype(&NPP_GetMIMEDescription) get_mime_description;
    decltype(&NPP_GetValue) get_value;
    decltype(&NPP_GetJavaClass) get_java_class;
    decltype(&NPP_New) create;
    decltype(&NPP_Destroy) destroy;
    decltype(&NPP_SetWindow) set_window;
    decltype(&NPP_NewStream) new_stream;
    decltype(&NPP_WriteReady) write_ready;
    decltype(&NPP_Write) write;
    decltype(&NPP_DestroyStream) destroy_stream;
    decltype(&NPP_StreamAsFile) stream_as_file;
    decltype(&NPP_Print) print;
};

// Loads the object named by XVO_PLUGIN (once); aborts the test run when it
// cannot be loaded or lacks an entry point.
const PluginEntryPoints& load_plugin();
