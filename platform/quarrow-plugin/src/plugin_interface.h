// The tag/value interface through which a binary tool loads a link-time
// plug-in: the tool calls the plug-in's "onload" with a transfer vector of
// tagged values ended by a null tag, and the plug-in keeps the callbacks it
// needs from it. Only what this plug-in uses is declared.
#pragma once

#include <cstdint>
#include <sys/types.h>

extern "C" {

enum plugin_status : int {
    plugin_ok = 0,
    plugin_no_syms = 1,
    plugin_bad_handle = 2,
    plugin_err = 3,
};

enum plugin_tag : int {
    tag_null = 0,
    tag_api_version = 1,
    tag_register_claim_file_hook = 5,
    tag_add_symbols = 8,
    tag_message = 11,
};

enum plugin_message_level : int {
    message_info = 0,
    message_warning = 1,
    message_error = 2,
    message_fatal = 3,
};

// Kinds of symbol definition.
enum plugin_symbol_kind : int {
    kind_def = 0,
    kind_weak_def = 1,
    kind_undef = 2,
    kind_weak_undef = 3,
    kind_common = 4,
};

enum plugin_visibility : int {
    visibility_default = 0,
};

struct plugin_input_file {
    const char* name;
    int fd;
    off_t offset;
    off_t filesize;
    void* handle;
};

// The definition kind is read by the host either as an int or as its low
// byte followed by zero bytes (symbol type and section kind "unknown"); an
// int holding a small value is the same bytes on a little-endian host.
struct plugin_symbol {
    char* name;
    char* version;
    int def;
    int visibility;
    std::uint64_t size;
    char* comdat_key;
    int resolution;
};

using plugin_claim_file_handler = plugin_status (*)(const plugin_input_file* file, int* claimed);
using plugin_register_claim_file = plugin_status (*)(plugin_claim_file_handler handler);
using plugin_add_symbols = plugin_status (*)(void* handle, int count, const plugin_symbol* symbols);
using plugin_message = plugin_status (*)(int level, const char* format, ...);

struct plugin_transfer_value {
    plugin_tag tag;
    union {
        int value;
        const char* text;
        plugin_register_claim_file register_claim_file;
        plugin_add_symbols add_symbols;
        plugin_message message;
        void* pointer;
    } u;
};

plugin_status onload(plugin_transfer_value* transfer_vector);
}
