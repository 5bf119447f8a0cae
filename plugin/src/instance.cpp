// Creating and destroying an instance, with its copies of the embed
// element's attributes.
#include <cstring>

#include "plugin_steps.h"
#include "npapi/npapi.h"
#include "vo_companion/plugin_instance.h"

namespace {

char* copy_text(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(NPN_MemAlloc(static_cast<uint32_t>(size)));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

char** zeroed_array(int16_t count)
{
    const uint32_t bytes = static_cast<uint32_t>(count) * sizeof(char*);
    auto** array = static_cast<char**>(NPN_MemAlloc(bytes));
    if (array)
        std::memset(array, 0, bytes);
    return array;
}

void free_texts(char** texts, int16_t count)
{
    if (!texts)
        return;
    for (int16_t i = 0; i < count; ++i)
        NPN_MemFree(texts[i]);
    NPN_MemFree(texts);
}

}  // namespace

bool CopyArgs(PluginInstance* record, int16_t argc, char* argn[], char* argv[])
{
    record->argc = 0;
    record->argn = nullptr;
    record->argv = nullptr;
    if (argc <= 0)
        return true;
    record->argn = zeroed_array(argc);
    record->argv = zeroed_array(argc);
    record->argc = argc;
    bool copied = record->argn && record->argv;
    for (int16_t i = 0; copied && i < argc; ++i) {
        record->argn[i] = copy_text(argn[i] ? argn[i] : "");
        record->argv[i] = copy_text(argv[i] ? argv[i] : "");
        copied = record->argn[i] && record->argv[i];
    }
    if (!copied)
        FreeArgs(record);
    return copied;
}

void FreeArgs(PluginInstance* record)
{
    if (record->argc != 0) {
        free_texts(record->argn, record->argc);
        free_texts(record->argv, record->argc);
    }
    record->argn = nullptr;
    record->argv = nullptr;
    record->argc = 0;
}

NPError NPP_New(NPMIMEType /*plugin_type*/, NPP instance, uint16_t /*mode*/, int16_t argc, char* argn[], char* argv[],
                NPSavedData* /*saved*/)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    auto* record = static_cast<PluginInstance*>(NPN_MemAlloc(sizeof(PluginInstance)));
    if (!record)
        return NPERR_OUT_OF_MEMORY_ERROR;
    std::memset(record, 0, sizeof *record);
    record->instance = instance;
    if (!CopyArgs(record, argc, argn, argv)) {
        NPN_MemFree(record);
        return NPERR_OUT_OF_MEMORY_ERROR;
    }
    record->parse_reply = 0;
    record->status = 0;
    record->dont_reparent = VoUndef;
    record->state = LOADING;
    record->status_widget = nullptr;
    record->plugin_widget = nullptr;
    instance->pdata = record;
    VopNew(record);
    return NPERR_NO_ERROR;
}

NPError NPP_Destroy(NPP instance, NPSavedData** /*save*/)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    auto* record = static_cast<PluginInstance*>(instance->pdata);
    if (!record)
        return NPERR_NO_ERROR;
    VopDestroy(record);
    FreeArgs(record);
    if (record->query)
        NPN_MemFree(record->query);
    NPN_MemFree(record);
    instance->pdata = nullptr;
    return NPERR_NO_ERROR;
}
