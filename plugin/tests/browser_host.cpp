#include "browser_host.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

BrowserLedger& browser_ledger()
{
    static BrowserLedger ledger;
    return ledger;
}

extern "C" void* NPN_MemAlloc(uint32_t size)
{
    BrowserLedger& ledger = browser_ledger();
    if (ledger.fail_after >= 0 && static_cast<long>(ledger.allocations) >= ledger.fail_after)
        return nullptr;
    void* memory = std::malloc(size ? size : 1);
    if (memory) {
        ledger.live[memory] = size;
        ++ledger.allocations;
    }
    return memory;
}

extern "C" void NPN_MemFree(void* ptr)
{
    if (!ptr)
        return;
    BrowserLedger& ledger = browser_ledger();
    auto entry = ledger.live.find(ptr);
    if (entry == ledger.live.end()) {
        ++ledger.bad_frees;  // never allocated here, or already freed: do not touch it
        return;
    }
    ledger.live.erase(entry);
    std::free(ptr);
}

extern "C" NPError NPN_GetURL(NPP, const char* url, const char* target)
{
    browser_ledger().requested_urls.push_back(std::string(url ? url : "(null)") + (target ? " target" : ""));
    return NPERR_NO_ERROR;
}

namespace {

template <typename Function>
void find(void* object, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(object, name));
    if (!function) {
        std::fprintf(stderr, "browser host: the plug-in lacks %s\n", name);
        std::abort();
    }
}

}  // namespace

const PluginEntryPoints& load_plugin()
{
    static const PluginEntryPoints entry_points = [] {
        const char* path = std::getenv("XVO_PLUGIN");
        void* object = path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!object) {
            std::fprintf(stderr, "browser host: cannot load the plug-in: %s\n", path ? dlerror() : "XVO_PLUGIN unset");
            std::abort();
        }
        PluginEntryPoints e{};
        find(object, "NPP_GetMIMEDescription", e.get_mime_description);
        find(object, "NPP_GetValue", e.get_value);
        find(object, "NPP_GetJavaClass", e.get_java_class);
        find(object, "NPP_New", e.create);
        find(object, "NPP_Destroy", e.destroy);
        find(object, "NPP_SetWindow", e.set_window);
        find(object, "NPP_NewStream", e.new_stream);
        find(object, "NPP_WriteReady", e.write_ready);
        find(object, "NPP_Write", e.write);
        find(object, "NPP_DestroyStream", e.destroy_stream);
        find(object, "NPP_StreamAsFile", e.stream_as_file);
        find(object, "NPP_Print", e.print);
        return e;
    }();
    return entry_points;
}
