// Storing decoded options into the option values record and dispatching them
// to the option handlers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/diagnostic_kind.h"
#include "containers/heap_vector.h"
#include "diagnostics/location.h"

struct decoded_option;
struct diagnostic_engine;
struct option_values;
struct option_handler_set;

// One option kept for later processing by a VAR_DEFERRED variable.
struct deferred_option {
    std::uint64_t option_index;
    const char* argument;
    std::int32_t value;
};

// What a VAR_DEFERRED variable points to.
struct deferred_option_list {
    heap_vector<deferred_option> items;
};

// What a list field of the option values record points to.
struct option_text_list {
    heap_vector<char*> items;
};

using option_handler = bool (*)(option_values* values, option_values* was_set, const decoded_option* decoded,
                                std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                                const option_handler_set* handlers, diagnostic_engine* engine,
                                void (*target_override_hook)());

struct option_handler_entry {
    option_handler handler;
    std::uint32_t class_mask;
};

struct option_handler_set {
    bool (*on_unknown_option)(const decoded_option* decoded);
    void (*on_wrong_language)(const decoded_option* decoded, std::uint32_t language_mask);
    void (*target_override_hook)();
    std::uint64_t handler_count;
    option_handler_entry handler_entries[3];
};

// Frees the lists the values record holds and empties their fields; the
// was-set record (may be null) shares the deferred lists.
void release_option_values(option_values* values, option_values* was_set);
void release_option_text_list(option_text_list** list);
void release_deferred_option_list(deferred_option_list** list);

// The address of the option's variable, or null.
void* option_variable_address(std::size_t option_index, option_values* values);

void store_option_value(option_values* values, option_values* was_set, std::size_t option_index, std::int64_t value,
                        const char* argument, diagnostic_kind kind, location_t location, diagnostic_engine* engine,
                        std::int64_t mask);

bool dispatch_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                     std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                     const option_handler_set* handlers, bool generated, diagnostic_engine* engine);

bool apply_generated_option(option_values* values, option_values* was_set, std::size_t option_index,
                            const char* argument, std::int64_t value, std::uint32_t language_mask, diagnostic_kind kind,
                            location_t location, const option_handler_set* handlers, bool generated,
                            diagnostic_engine* engine);

void read_cmdline_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                         location_t location, std::uint32_t language_mask, const option_handler_set* handlers,
                         diagnostic_engine* engine);

// 1 enabled, 0 disabled, -1 unknown.
int query_option_enabled(std::size_t option_index, std::uint32_t language_mask, const option_values* values);

struct option_state {
    const void* data;
    std::size_t size;
    unsigned char byte;
};

// The option's current value; false when it has no variable or is deferred.
bool read_option_state(option_values* values, std::size_t option_index, option_state* state);

// Integer access to option variables by option index (0 when there is none).
std::int64_t option_integer_value(const option_values* values, std::size_t option_index);
void set_option_integer_value(option_values* values, std::size_t option_index, std::int64_t value);
bool option_was_set(const option_values* was_set, std::size_t option_index);
