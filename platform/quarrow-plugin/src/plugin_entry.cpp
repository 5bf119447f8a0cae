// Entry points of the stand-in link-time plug-in "libquarrow.so": it claims
// the objects described in ir_object.h and hands their symbols to the tool,
// so archivers build an index over them and symbol listers show them.
#include "ir_object.h"
#include "plugin_interface.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Limits how much claim_file will read into memory for one object.
constexpr off_t largest_object = 64L * 1024 * 1024;

// Set by onload, which fails without it, so claim_file calls it with no null test.
plugin_add_symbols add_symbols_callback = nullptr;
// May stay null when the tool offers no messages; report then does nothing.
plugin_message message_callback = nullptr;

int host_kind(ir_symbol_kind kind)
{
    switch (kind) {
    case ir_symbol_kind::defined:
        return kind_def;
    case ir_symbol_kind::weak_defined:
        return kind_weak_def;
    case ir_symbol_kind::undefined:
        return kind_undef;
    case ir_symbol_kind::weak_undefined:
        return kind_weak_undef;
    case ir_symbol_kind::common:
        return kind_common;
    }
    // Reached only for a value outside the enumeration.
    return kind_undef;
}

// Reads up to length bytes at offset; false on a read error.
bool read_at(int fd, off_t offset, off_t length, std::string* text)
{
    text->resize(static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < text->size()) {
        // pread takes its own offset and leaves the descriptor's file position alone, so the
        // tool's position does not move. Adding `done` continues after a short read.
        ssize_t got = pread(fd, text->data() + done, text->size() - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // A file that ends early leaves a shorter text and still counts as success.
    text->resize(done);
    return true;
}

void report(int level, const char* name, const std::string& what)
{
    if (message_callback != nullptr)
        message_callback(level, "libquarrow.so: %s: %s", name, what.c_str());
}

// The tool keeps each symbol array for as long as it uses the object and
// gives no sign when that ends, so every array lives until the process ends
// (and past dlclose). The list keeps them reachable until then.
std::vector<plugin_symbol*>& symbol_arrays()
{
    // Allocated and never deleted, so no destructor runs on the list at exit or unload.
    static auto* arrays = new std::vector<plugin_symbol*>;
    return *arrays;
}

// `count` is the number of entries whose names are set, which can be less than the array's length.
void free_symbols(plugin_symbol* symbols, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        std::free(symbols[i].name);
    std::free(symbols);
}

plugin_symbol* host_symbols(const ir_parse_result& parsed)
{
    std::size_t count = parsed.symbols.size();
    // An object without symbols still gets one entry, because a null result means out of memory to
    // the caller. calloc also zeroes the fields that are not set below.
    auto* symbols = static_cast<plugin_symbol*>(std::calloc(count == 0 ? 1 : count, sizeof(plugin_symbol)));
    if (symbols == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const ir_symbol& symbol = parsed.symbols[i];
        symbols[i].name = strdup(symbol.name.c_str());
        if (symbols[i].name == nullptr) {
            // Entry `i` has no name yet, so just the `i` names before it are freed; a failure at
            // the third symbol frees two.
            free_symbols(symbols, i);
            return nullptr;
        }
        symbols[i].def = host_kind(symbol.kind);
        symbols[i].visibility = visibility_default;
        symbols[i].size = symbol.size;
    }
    try {
        // The array is listed before the tool sees it. If the list cannot grow, the array is still
        // unshared and can be freed.
        symbol_arrays().push_back(symbols);
    } catch (const std::bad_alloc&) {
        free_symbols(symbols, count);
        return nullptr;
    }
    return symbols;
}

plugin_status claim_file(const plugin_input_file* file, int* claimed)
{
    *claimed = 0;
    // A file shorter than the 13-byte magic cannot be ours. Returning ok with `claimed` at 0
    // declines it without an error.
    if (file->filesize < static_cast<off_t>(ir_object_magic.size()))
        return plugin_ok;
    std::string text;
    // Reads just the magic first, so foreign files are not loaded whole. A read error at this
    // point also declines the file.
    if (!read_at(file->fd, file->offset, static_cast<off_t>(ir_object_magic.size()), &text) || !is_ir_object(text))
        return plugin_ok;
    // Tested after the magic, so a large file of another format is declined above and not reported
    // as an error.
    if (file->filesize > largest_object) {
        report(message_error, file->name, "object too large");
        return plugin_err;
    }
    // The offset matters for archive members, which start inside a larger file. The text is read
    // again from the magic on, as parse_ir_object expects it.
    if (!read_at(file->fd, file->offset, file->filesize, &text)) {
        report(message_error, file->name, std::string("read error: ") + std::strerror(errno));
        return plugin_err;
    }
    ir_parse_result parsed = parse_ir_object(text);
    if (!parsed.ok) {
        report(message_error, file->name, "line " + std::to_string(parsed.error_line) + ": " + parsed.error);
        return plugin_err;
    }
    plugin_symbol* symbols = host_symbols(parsed);
    if (symbols == nullptr) {
        report(message_error, file->name, "out of memory");
        return plugin_err;
    }
    // From here the tool may hold the array, so it is not freed even when this call fails.
    plugin_status status = add_symbols_callback(file->handle, static_cast<int>(parsed.symbols.size()), symbols);
    // `claimed` is still 0 here; it becomes 1 once the tool has accepted the symbols.
    if (status != plugin_ok)
        return status;
    *claimed = 1;
    return plugin_ok;
}

}  // namespace

// Takes the tool's callbacks from a tagged list that ends at tag_null, then registers claim_file.
// Unknown tags are skipped, so a tool may offer more than is used here.
extern "C" __attribute__((visibility("default"))) plugin_status onload(plugin_transfer_value* transfer_vector)
{
    plugin_register_claim_file register_claim_file = nullptr;
    for (plugin_transfer_value* entry = transfer_vector; entry->tag != tag_null; ++entry) {
        switch (entry->tag) {
        case tag_register_claim_file_hook:
            // Kept for after the loop, because the entries may come in any order and claim_file
            // needs the other callbacks in place.
            register_claim_file = entry->u.register_claim_file;
            break;
        case tag_add_symbols:
            add_symbols_callback = entry->u.add_symbols;
            break;
        case tag_message:
            message_callback = entry->u.message;
            break;
        default:
            break;
        }
    }
    // The message callback is optional, but without these two no object could be claimed or its
    // symbols handed over.
    if (register_claim_file == nullptr || add_symbols_callback == nullptr)
        return plugin_err;
    return register_claim_file(claim_file);
}
