// The handler of language-independent options and the parsers it uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/diagnostic_kind.h"
#include "containers/heap_vector.h"
#include "diagnostics/location.h"

struct decoded_option;
struct diagnostic_engine;
struct option_handler_set;
struct option_text_list;
struct option_values;

// Prints the help of --help (with the request null) or --target-help (with
// "target") for a compiler pass; installed by the program that prints help.
// The driver leaves help to its own handler, so nothing is printed for it here.
extern void (*common_help_printer)(const char* request, std::uint32_t language_mask, bool show_undocumented);

// The base name of the json-file and sarif-file diagnostics outputs: the
// -dumpbase value, else the main input's base name, else the program name;
// never empty, so the file is never a hidden one.
const char* diagnostics_output_base(const option_values* values);

bool common_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                          std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                          const option_handler_set* handlers, diagnostic_engine* engine,
                          void (*target_override_hook)());

bool target_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                          std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                          const option_handler_set* handlers, diagnostic_engine* engine,
                          void (*target_override_hook)());

struct sanitizer_entry {
    const char* name;
    std::uint32_t mask;
    std::size_t length;
    bool recoverable;
    bool trappable;
};
extern const sanitizer_entry sanitizer_table[33];

enum : std::uint32_t {
    SANITIZE_ADDRESS = 0x1,
    SANITIZE_USER_ADDRESS = 0x2,
    SANITIZE_KERNEL_ADDRESS = 0x4,
    SANITIZE_THREAD = 0x8,
    SANITIZE_LEAK = 0x10,
    SANITIZE_UNREACHABLE = 0x100,
    SANITIZE_POINTER_COMPARE = 0x4000000,
    SANITIZE_POINTER_SUBTRACT = 0x8000000,
    SANITIZE_HWADDRESS = 0x10000000,
    SANITIZE_USER_HWADDRESS = 0x20000000,
    SANITIZE_KERNEL_HWADDRESS = 0x40000000,
};

// The row of a sanitizer name given by its first length characters, or null.
const sanitizer_entry* find_sanitizer(const char* name, std::size_t length);
std::uint32_t parse_sanitizer_list(const char* text, location_t location, std::size_t option_index,
                                   std::uint32_t current, std::int64_t value, bool complain);
void report_conflicting_sanitizer_options(option_values* values, location_t location, std::uint32_t left,
                                          std::uint32_t right);

// Debug formats.
enum : std::uint32_t {
    DEBUG_FORMAT_NONE = 0,
    DEBUG_FORMAT_DWARF = 0x2,
    DEBUG_FORMAT_VMS = 0x4,
    DEBUG_FORMAT_CTF = 0x8,
    DEBUG_FORMAT_BTF = 0x10,
};
extern const char* const debug_format_names[5];
void set_debug_level(std::uint32_t format_mask, const char* argument, option_values* values, option_values* was_set,
                     location_t location);
std::size_t debug_set_to_format(std::uint32_t mask);

bool parse_alignment_option(const char* text, const char* name, heap_vector<int>* result, bool complain,
                            location_t location);
void apply_alignment_argument(location_t location, const char* text, const char* name, std::int32_t* flag_field,
                              const char** text_field);
bool parse_patchable_entry(const char* text, bool complain, int* entries_out, int* before_out);
void split_comma_list(option_text_list** holder, const char* text);
std::uint32_t parse_call_used_regs(const char* text);
void enable_profile_feedback_defaults(option_values* values, option_values* was_set, std::int64_t value);
