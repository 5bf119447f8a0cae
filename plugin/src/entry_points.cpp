// The plug-in's fixed answers to the browser.
#include "npapi/npapi.h"
#include "plugin_name.h"
#include "vo_companion/plugin_instance.h"
#include "xvo/stream_buffer.h"

const char* NPP_GetMIMEDescription(void) { return "application/x-vo:xvo:Brisset Service"; }

NPError NPP_GetValue(void* /*future*/, NPPVariable variable, void* value)
{
    switch (variable) {
    case NPPVpluginNameString:
        *static_cast<const char**>(value) = kPluginName;
        return NPERR_NO_ERROR;
    case NPPVpluginDescriptionString:
        *static_cast<const char**>(value) = "Brisset Plug-in 1.0.4";
        return NPERR_NO_ERROR;
    }
    return NPERR_GENERIC_ERROR;
}

void* NPP_GetJavaClass(void) { return nullptr; }

int32_t NPP_WriteReady(NPP /*instance*/, NPStream* /*stream*/) { return STREAMBUFSIZE; }

void NPP_StreamAsFile(NPP /*instance*/, NPStream* /*stream*/, const char* /*fname*/) {}

void NPP_Print(NPP instance, NPPrint* print_info)
{
    if (instance && print_info && print_info->mode == NP_FULL)
        print_info->print.fullPrint.pluginPrinted = false;
}
