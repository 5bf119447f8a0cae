// Storing option values and running the option handlers.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "option_checks.h"
#include "options/decoded_option.h"
#include "options/option_errors.h"
#include "options/option_pruning.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"

namespace {

bool wide(const option_record& row) { return row.attributes & OPTA_WIDE_INTEGER; }

// Copying with memcpy avoids alignment and aliasing trouble at a raw address. A 4-byte value is
// sign-extended, so stored bits 0xffffffff come back as -1.
std::int64_t load(const void* address, bool is_wide)
{
    if (is_wide) {
        std::int64_t value;
        std::memcpy(&value, address, 8);
        return value;
    }
    std::int32_t value;
    std::memcpy(&value, address, 4);
    return value;
}

void save(void* address, bool is_wide, std::int64_t value)
{
    if (is_wide) {
        std::memcpy(address, &value, 8);
        return;
    }
    // Writing exactly 4 bytes leaves the neighbouring variable untouched; the value is cut to its
    // low 32 bits.
    auto narrow = static_cast<std::int32_t>(value);
    std::memcpy(address, &narrow, 4);
}

// The was_set structure has the same layout as the values, so one offset serves both. A null
// structure gives a null address, which is how callers can leave was_set out.
const void* field(const option_values* values, std::size_t option_index)
{
    const option_record& row = option_table[option_index];
    if (row.variable_offset == option_no_variable || values == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(values) + row.variable_offset;
}

}  // namespace

// The list owns its item texts, so they are freed before the storage that holds their pointers.
// The caller's pointer is cleared, which makes a second call harmless.
void release_option_text_list(option_text_list** list)
{
    if (*list == nullptr)
        return;
    for (char* item : (*list)->items)
        std::free(item);
    (*list)->items.release();
    std::free(*list);
    *list = nullptr;
}

// Unlike the text list, the entries here only borrow their argument texts, so those are not freed.
void release_deferred_option_list(deferred_option_list** list)
{
    if (*list == nullptr)
        return;
    (*list)->items.release();
    std::free(*list);
    *list = nullptr;
}

void* option_variable_address(std::size_t option_index, option_values* values)
{
    return const_cast<void*>(field(values, option_index));
}

// An option without a variable reads as 0, the same as one that is stored as 0.
std::int64_t option_integer_value(const option_values* values, std::size_t option_index)
{
    const void* address = field(values, option_index);
    return address
               ? load(address, wide(option_table[option_index]) || option_table[option_index].variable_kind == VAR_SIZE)
               : 0;
}

// Writes the number directly: no range check, no enum setter and no mark in was_set. Use
// store_option_value when those are needed.
void set_option_integer_value(option_values* values, std::size_t option_index, std::int64_t value)
{
    void* address = option_variable_address(option_index, values);
    if (address)
        save(address, wide(option_table[option_index]) || option_table[option_index].variable_kind == VAR_SIZE, value);
}

bool option_was_set(const option_values* was_set, std::size_t option_index)
{
    const void* address = field(was_set, option_index);
    if (address == nullptr)
        return false;
    const option_record& row = option_table[option_index];
    // Pointer kinds are compared as whole pointers, because a valid pointer may have 32 low bits
    // that are all zero.
    if (row.variable_kind == VAR_STRING || row.variable_kind == VAR_DEFERRED) {
        const void* pointer;
        std::memcpy(&pointer, address, sizeof pointer);
        return pointer != nullptr;
    }
    return load(address, wide(row) || row.variable_kind == VAR_SIZE) != 0;
}

// Writes the decoded value in the form its variable kind needs and marks the option in was_set if
// one is given. An option without a variable returns before the diagnostic classification, so
// neither step happens for it.
void store_option_value(option_values* values, option_values* was_set, std::size_t option_index, std::int64_t value,
                        const char* argument, diagnostic_kind kind, location_t location, diagnostic_engine* engine,
                        std::int64_t mask)
{
    const option_record& row = option_table[option_index];
    void* variable = option_variable_address(option_index, values);
    if (variable == nullptr)
        return;
    if (kind != DIAG_UNSPECIFIED && engine != nullptr)
        diagnostic_classify_option(engine, static_cast<int>(option_index), kind, location);
    void* set_field = option_variable_address(option_index, was_set);
    bool is_wide = wide(row);
    switch (row.variable_kind) {
    case VAR_INTEGER:
        // Only the upper bound is tested. 2147483648 is reported and leaves both the variable and
        // its mark unchanged, while -1 is stored.
        if (!is_wide && value > 2147483647) {
            error_at(location, "argument to %qs is bigger than %d", row.text, 2147483647);
            return;
        }
        save(variable, is_wide, value);
        if (set_field)
            save(set_field, is_wide, 1);
        break;
    case VAR_EQUAL:
        // Switching off must store something other than variable_value, because
        // query_option_enabled tests for equality. A variable_value of 3 is switched off by 0, and
        // a variable_value of 0 by 1.
        save(variable, is_wide, value != 0 ? row.variable_value : row.variable_value == 0 ? 1 : 0);
        if (set_field)
            save(set_field, is_wide, 1);
        break;
    case VAR_BIT_CLEAR:
    case VAR_BIT_SET: {
        std::int64_t bits = load(variable, false);
        // Bits are set when a bit-set option is on or a bit-clear option is off, and cleared
        // otherwise. With bits 0x5 and variable_value 0x4, turning on a bit-clear option leaves
        // 0x1.
        if ((value != 0) == (row.variable_kind == VAR_BIT_SET))
            bits |= row.variable_value;
        else
            bits &= ~row.variable_value;
        save(variable, false, bits);
        // Several options can share one word, so this adds only the bits of this option and keeps
        // the marks of the others.
        if (set_field)
            save(set_field, false, load(set_field, false) | row.variable_value);
        break;
    }
    case VAR_SIZE:
        save(variable, true, value);
        if (set_field)
            save(set_field, true, value);
        break;
    case VAR_STRING: {
        // The mark only has to be a non-null pointer, since option_was_set looks no further. The
        // variable itself takes the argument pointer without a copy, so that text must outlive the
        // values.
        const char* empty = "";
        std::memcpy(variable, &argument, sizeof argument);
        if (set_field)
            std::memcpy(set_field, &empty, sizeof empty);
        break;
    }
    case VAR_ENUM: {
        const option_enum& descriptor = option_enums[row.enum_index];
        // A nonzero mask replaces just part of the enum value. With a current value of 0x12, mask
        // 0x0f and value 0x03, the result is 0x10 | 0x03 = 0x13.
        if (mask != 0)
            descriptor.setter(variable, static_cast<int>(value | (descriptor.getter(variable) & ~mask)));
        else
            descriptor.setter(variable, static_cast<int>(value));
        if (set_field)
            descriptor.setter(set_field, 1);
        break;
    }
    case VAR_DEFERRED: {
        deferred_option_list* list;
        std::memcpy(&list, variable, sizeof list);
        // The list is created at the first use; later uses append to it, so the entries keep
        // command-line order.
        if (list == nullptr) {
            list = static_cast<deferred_option_list*>(calloc_or_exit(1, sizeof(deferred_option_list)));
            list->items.reserve_exact(4);
            std::memcpy(variable, &list, sizeof list);
        }
        list->items.push(deferred_option{option_index, argument, static_cast<std::int32_t>(value)});
        // Both structures now point to the same list, so it must be released through only one of
        // them.
        if (set_field)
            std::memcpy(set_field, &list, sizeof list);
        break;
    }
    }
}

// Stores the value first, so handlers already see it in values. Handlers whose class mask shares a
// bit with the row's flags then run in table order, and the first one to return false stops the
// rest and makes the call fail.
bool dispatch_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                     std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                     const option_handler_set* handlers, bool generated, diagnostic_engine* engine)
{
    std::size_t index = decoded->option_index;
    const option_record& row = option_table[index];
    if (row.variable_offset != option_no_variable)
        store_option_value(values, generated ? nullptr : was_set, index, decoded->value, decoded->argument, kind,
                           location, engine, decoded->mask);
    for (std::uint64_t i = 0; i < handlers->handler_count; ++i) {
        const option_handler_entry& entry = handlers->handler_entries[i];
        if (!(entry.class_mask & row.flags))
            continue;
        if (!entry.handler(values, was_set, decoded, language_mask, kind, location, handlers, engine,
                           handlers->target_override_hook))
            return false;
    }
    return true;
}

// Builds a record as if the option had been typed, so implied options take the same path as those
// from the command line.
bool apply_generated_option(option_values* values, option_values* was_set, std::size_t option_index,
                            const char* argument, std::int64_t value, std::uint32_t language_mask, diagnostic_kind kind,
                            location_t location, const option_handler_set* handlers, bool generated,
                            diagnostic_engine* engine)
{
    decoded_option decoded;
    generate_option(option_index, argument, value, language_mask, &decoded);
    return dispatch_option(values, was_set, &decoded, language_mask, kind, location, handlers, generated, engine);
}

// The special indexes have to be dealt with first, because the later steps use the index to
// address a table row.
void read_cmdline_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                         location_t location, std::uint32_t language_mask, const option_handler_set* handlers,
                         diagnostic_engine* engine)
{
    if (decoded->warning_message)
        warning_at(location, 0, decoded->warning_message, decoded->original_text);
    std::size_t index = decoded->option_index;
    if (index == option_index_unknown) {
        // The handler decides: true asks for the error here, false means nothing more is reported.
        if (handlers->on_unknown_option(decoded))
            error_at(location, "unrecognized command-line option %qs", decoded->argument);
        return;
    }
    if (index == option_index_ignored)
        return;
    if (index == option_index_removed) {
        // The negative form of a removed option has value 0 and passes silently.
        if (decoded->value != 0)
            warning_at(location, 0, "switch %qs is no longer supported", decoded->original_text);
        return;
    }
    if (decoded->errors != 0) {
        if (report_option_error(location, &option_table[index], decoded->original_text, decoded->argument,
                                decoded->errors, language_mask))
            return;
        // When report_option_error returns false, a wrong language must be the only error left,
        // and the handler set decides what to do about it.
        OPTION_CHECK(decoded->errors == ERR_WRONG_LANGUAGE, "read_cmdline_option");
        handlers->on_wrong_language(decoded, language_mask);
        return;
    }
    if (!dispatch_option(values, was_set, decoded, language_mask, DIAG_UNSPECIFIED, location, handlers, false, engine))
        error_at(location, "unrecognized command-line option %qs", decoded->original_text);
}

// Returns 1 for on, 0 for off and -1 when the state cannot be told, as for strings, enums,
// deferred options or options without a variable.
int query_option_enabled(std::size_t option_index, std::uint32_t language_mask, const option_values* values)
{
    const option_record& row = option_table[option_index];
    // An option tied to languages counts as off if none of them is in the mask, whatever its
    // variable holds.
    if ((row.flags & OPTF_LANGUAGE_MASK) && !(row.flags & OPTF_COMMON) && !(row.flags & language_mask))
        return 0;
    const void* variable = field(values, option_index);
    if (variable == nullptr)
        return -1;
    switch (row.variable_kind) {
    case VAR_INTEGER: {
        std::int64_t value = load(variable, wide(row));
        // A negative integer is reported as unknown, not as on.
        return value == 0 ? 0 : value > 0 ? 1 : -1;
    }
    case VAR_EQUAL:
        return load(variable, wide(row)) == row.variable_value;
    case VAR_BIT_CLEAR:
        return (load(variable, false) & row.variable_value) == 0;
    case VAR_BIT_SET:
        return (load(variable, false) & row.variable_value) != 0;
    case VAR_SIZE:
        // Here -1 is the value for off, so a size of 0 counts as on.
        return load(variable, true) != -1;
    default:
        return -1;
    }
}

// Describes the stored value as a run of bytes without copying it, so the result is valid only
// while the values stay unchanged. A false return leaves state untouched.
bool read_option_state(option_values* values, std::size_t option_index, option_state* state)
{
    const option_record& row = option_table[option_index];
    const void* variable = field(values, option_index);
    if (variable == nullptr)
        return false;
    switch (row.variable_kind) {
    case VAR_INTEGER:
    case VAR_EQUAL:
    case VAR_SIZE:
        state->data = variable;
        state->size = wide(row) || row.variable_kind == VAR_SIZE ? 8 : 4;
        return true;
    case VAR_BIT_CLEAR:
    case VAR_BIT_SET:
        // Passing all languages turns off the language test, and the variable is known to exist,
        // so the answer is 0 or 1. The data pointer then refers to the state object itself, so a
        // plain copy of the state would still point into the original.
        state->byte = static_cast<unsigned char>(query_option_enabled(option_index, ~0u, values));
        state->data = &state->byte;
        state->size = 1;
        return true;
    case VAR_STRING: {
        const char* text;
        std::memcpy(&text, variable, sizeof text);
        if (text == nullptr)
            text = "";
        state->data = text;
        // The size includes the terminator, so "abc" gives 4 bytes. A null text is replaced first,
        // which keeps data non-null.
        state->size = std::strlen(text) + 1;
        return true;
    }
    case VAR_ENUM:
        state->data = variable;
        state->size = option_enums[row.enum_index].value_size;
        return true;
    case VAR_DEFERRED:
        return false;
    }
    return false;
}
