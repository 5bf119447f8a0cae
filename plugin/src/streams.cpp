// The document stream and the reply stream.
#include <cstdio>
#include <cstring>

#include "npapi/npapi.h"
#include "plugin_name.h"
#include "plugin_steps.h"
#include "reply.h"
#include "vo_companion/plugin_instance.h"
#include "xvo/stream_buffer.h"

namespace {

bool is_document(const PluginInstance* record) { return record->parse_reply == 0; }

// Appends a chunk to the document text; false when it cannot.
bool collect(VoStreamBuf* buffer, const char* data, int32_t length)
{
    if (length < 0)
        return false;
    const uint32_t old_text = buffer->size == 0 ? 0 : buffer->size - 1;
    if (static_cast<uint64_t>(old_text) + static_cast<uint64_t>(length) + 1 > STREAMBUFSIZE)
        return false;
    const uint32_t new_size = old_text + static_cast<uint32_t>(length) + 1;
    auto* text = static_cast<char*>(NPN_MemAlloc(new_size));
    if (!text)
        return false;
    if (old_text)
        std::memcpy(text, buffer->buf, old_text);
    if (length)
        std::memcpy(text + old_text, data, static_cast<size_t>(length));
    text[new_size - 1] = '\0';
    if (buffer->buf)
        NPN_MemFree(buffer->buf);
    buffer->buf = text;
    buffer->size = new_size;
    return true;
}

void free_read_pairs(char** names, char** values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (names)
            NPN_MemFree(names[i]);
        if (values)
            NPN_MemFree(values[i]);
    }
    if (names)
        NPN_MemFree(names);
    if (values)
        NPN_MemFree(values);
}

bool report(const char* format, const char* argument = nullptr)
{
    std::fprintf(stderr, format, kPluginName, argument);
    return false;
}

// Reads the parameters, builds the request and starts or waits.
bool process_document(PluginInstance* record, NPStream* stream, const VoStreamBuf* buffer, VoParams* params,
                      VoReturnParams* return_params, char*** names, char*** values, int* count)
{
    if (VoReadParams(buffer ? buffer->buf : nullptr, names, values, count) != 0)
        return report("%s: invalid file %s\n", stream->url ? stream->url : "");
    VoInitializeParams(params);
    if (VoParseParams(*names, *values, *count, params, 0) != 0)
        return report("%s: invalid VO params\n");
    if (VoParseParams(record->argn, record->argv, record->argc, params, 0) != 0)
        return report("%s: invalid HTML params\n");
    if (VopProcessParams(record, params, return_params) != 0)
        return report("%s: failed to process params\n");
    // A further document stream (one sent while the Start button waits)
    // replaces the request instead of losing it.
    if (record->query) {
        NPN_MemFree(record->query);
        record->query = nullptr;
    }
    record->query = VoBuildRequest(return_params);
    if (!record->query)
        return report("%s: failed to make query\n");
    if (params->auto_start != VoFalse)
        StartApplication(record);
    else
        VopSetStatusWidget(record, WAITING);
    return true;
}

}  // namespace

NPError NPP_NewStream(NPP instance, NPMIMEType /*type*/, NPStream* stream, NPBool /*seekable*/, uint16_t* /*stype*/)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    auto* record = static_cast<PluginInstance*>(instance->pdata);
    if (!record || !is_document(record)) {
        stream->pdata = nullptr;
        return NPERR_NO_ERROR;
    }
    auto* buffer = static_cast<VoStreamBuf*>(NPN_MemAlloc(sizeof(VoStreamBuf)));
    if (!buffer)
        return NPERR_OUT_OF_MEMORY_ERROR;
    buffer->buf = nullptr;
    buffer->size = 0;
    stream->pdata = buffer;
    return NPERR_NO_ERROR;
}

int32_t NPP_Write(NPP instance, NPStream* stream, int32_t /*offset*/, int32_t len, void* data)
{
    if (!instance || !instance->pdata)
        return len;
    auto* record = static_cast<PluginInstance*>(instance->pdata);
    if (is_document(record)) {
        auto* buffer = static_cast<VoStreamBuf*>(stream->pdata);
        if (!buffer || !collect(buffer, static_cast<const char*>(data), len))
            return -1;
        return len;
    }
    if (len > 0)
        relay_reply_chunk(record, static_cast<const char*>(data), static_cast<size_t>(len));
    return len;
}

NPError NPP_DestroyStream(NPP instance, NPStream* stream, NPReason reason)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    auto* record = static_cast<PluginInstance*>(instance->pdata);
    if (!record)
        return NPERR_NO_ERROR;
    if (!is_document(record)) {
        std::fflush(stderr);
        if (record->status != 0)
            VopSetStatusWidget(record, WAITING);
        return NPERR_NO_ERROR;
    }

    VoParams params;
    VoReturnParams return_params;
    std::memset(&params, 0, sizeof params);
    std::memset(&return_params, 0, sizeof return_params);
    char** names = nullptr;
    char** values = nullptr;
    int count = 0;
    auto* buffer = static_cast<VoStreamBuf*>(stream->pdata);

    bool processed = false;
    if (reason == NPRES_DONE)
        processed = process_document(record, stream, buffer, &params, &return_params, &names, &values, &count);

    free_read_pairs(names, values, count);
    FreeArgs(record);
    VoFreeParams(&params);
    VoFreeReturnParams(&return_params);
    if (buffer) {
        if (buffer->buf)
            NPN_MemFree(buffer->buf);
        NPN_MemFree(buffer);
        stream->pdata = nullptr;
    }
    return processed ? NPERR_NO_ERROR : NPERR_GENERIC_ERROR;
}
