// Drives one plug-in instance through a whole life from the fuzz input:
//
//   <control byte> <document> NUL <reply> NUL <embed attributes>
//
// The low seven bits of the control byte are the chunk size of both streams
// (0: one chunk); its top bit ends the document stream with a network error.
// The attributes are "name=value" lines. The reply goes out as the reply
// stream when the document started the application, else as a second
// document. Every allocation the plug-in made must be freed at the end, and
// nothing it did not allocate.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "browser_host.h"
#include "vo_companion/plugin_instance.h"

namespace {

struct Input {
    std::size_t chunk = 0;
    NPReason document_end = NPRES_DONE;
    std::string_view document;
    std::string_view reply;
    std::vector<std::string> names;
    std::vector<std::string> values;
};

std::string_view take_until_nul(std::string_view& rest)
{
    const std::size_t nul = rest.find('\0');
    const std::string_view field = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    return field;
}

Input split(const std::uint8_t* data, std::size_t size)
{
    Input input;
    if (size == 0)
        return input;
    input.chunk = data[0] & 0x7f;
    input.document_end = (data[0] & 0x80) ? NPRES_NETWORK_ERR : NPRES_DONE;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    input.document = take_until_nul(rest);
    input.reply = take_until_nul(rest);
    while (!rest.empty() && input.names.size() < 32) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t equals = line.find('=');
        input.names.emplace_back(line.substr(0, equals));
        input.values.emplace_back(equals == std::string_view::npos ? "" : line.substr(equals + 1));
    }
    return input;
}

void send_stream(const PluginEntryPoints& plugin, NPP instance, std::string_view bytes, std::size_t chunk, NPReason end)
{
    NPStream stream{};
    stream.url = "http://pages.example/fuzz.xvo";
    uint16_t type = NP_NORMAL;
    if (plugin.new_stream(instance, nullptr, &stream, false, &type) != NPERR_NO_ERROR)
        return;
    std::string copy(bytes);
    const std::size_t step = chunk == 0 ? copy.size() : chunk;
    for (std::size_t offset = 0; offset < copy.size(); offset += step) {
        const auto length = static_cast<int32_t>(std::min(step, copy.size() - offset));
        if (plugin.write(instance, &stream, static_cast<int32_t>(offset), length, copy.data() + offset) < 0) {
            end = NPRES_NETWORK_ERR;
            break;
        }
    }
    plugin.destroy_stream(instance, &stream, end);
}

const PluginEntryPoints& plugin()
{
    setenv("XVO_PLUGIN", XVO_PLUGIN_PATH, 0);
    return load_plugin();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    plugin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const PluginEntryPoints& entry = plugin();
    Input input = split(data, size);
    BrowserLedger& ledger = browser_ledger();
    ledger.reset();

    // The plug-in relays the reply and its complaints to standard error.
    static FILE* const sink = std::fopen("/dev/null", "w");
    FILE* const saved_stderr = stderr;
    if (sink)
        stderr = sink;

    std::vector<char*> argn;
    std::vector<char*> argv;
    for (std::size_t i = 0; i < input.names.size(); ++i) {
        argn.push_back(input.names[i].data());
        argv.push_back(input.values[i].data());
    }
    NPP_t instance{};
    char type[] = "application/x-vo";
    if (entry.create(type, &instance, NP_EMBED, static_cast<int16_t>(argn.size()), argn.data(), argv.data(), nullptr) ==
        NPERR_NO_ERROR) {
        send_stream(entry, &instance, input.document, input.chunk, input.document_end);
        send_stream(entry, &instance, input.reply, input.chunk, NPRES_DONE);
        entry.destroy(&instance, nullptr);
    }
    stderr = saved_stderr;

    if (!ledger.live.empty() || ledger.bad_frees != 0) {
        std::fprintf(stderr, "plugin_streams_fuzz: %zu allocations left, %d bad frees\n", ledger.live.size(),
                     ledger.bad_frees);
        std::abort();
    }
    return 0;
}
