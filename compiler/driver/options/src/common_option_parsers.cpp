// Parsers of the arguments of common options: debug levels and formats,
// alignments, patchable entries, comma lists and call-used-register modes.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "diagnostics/diagnostic.h"
#include "option_checks.h"
#include "option_values_access.h"
#include "options/common_options.h"
#include "options/option_lookup.h"
#include "options/option_storage.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"

// Turns the arguments of common options into settings, reporting bad text as an error where it is
// found. Debug options merge or replace formats first and then set a level, using this table to
// name a format in messages. The number parsers accept a text only when all of it is used up, and
// the profile defaults at the end yield to options already set.
const char* const debug_format_names[5] = {"none", "dwarf-2", "vms", "ctf", "btf"};

// A mask with a single bit gives that bit's position, the index of its name: 4 gives 2, "vms".
// Zero gives 0, "none". Several bits fail the check, because they have no one name.
std::size_t debug_set_to_format(std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    OPTION_CHECK((mask & (mask - 1)) == 0, "debug_set_to_format");
    std::size_t position = static_cast<std::size_t>(__builtin_ctz(mask));
    OPTION_CHECK(position < 6, "debug_set_to_format");
    return position;
}

void set_debug_level(std::uint32_t format_mask, const char* argument, option_values* values, option_values* was_set,
                     location_t location)
{
    auto formats = static_cast<std::uint32_t>(values->x_debug_formats);
    auto chosen = was_set ? static_cast<std::uint32_t>(was_set->x_debug_formats) : 0u;
    auto add = [&](std::uint32_t bits) {
        values->x_debug_formats |= static_cast<std::int32_t>(bits);
        if (was_set)
            was_set->x_debug_formats |= static_cast<std::int32_t>(bits);
    };
    // DWARF can be combined with CTF or with BTF, if both the request and the current formats lie
    // within the same pair. CTF and BTF together fit neither pair, so the later one replaces the
    // earlier.
    const std::uint32_t dwarf_ctf = DEBUG_FORMAT_DWARF | DEBUG_FORMAT_CTF;
    const std::uint32_t dwarf_btf = DEBUG_FORMAT_DWARF | DEBUG_FORMAT_BTF;
    // A zero mask names no format. DWARF then comes in as a default that is not marked in was_set,
    // so a later specific format can replace it without a conflict error.
    if (format_mask == 0) {
        if (formats == DEBUG_FORMAT_NONE)
            values->x_debug_formats = DEBUG_FORMAT_DWARF;
        else if (formats & (DEBUG_FORMAT_CTF | DEBUG_FORMAT_BTF))
            add(DEBUG_FORMAT_DWARF);
    } else if ((format_mask & dwarf_ctf) == format_mask && formats != 0 && (formats & ~dwarf_ctf) == 0) {
        add(format_mask);
    } else if ((format_mask & dwarf_btf) == format_mask && formats != 0 && (formats & ~dwarf_btf) == 0) {
        add(format_mask);
    } else {
        // The error needs an earlier recorded choice and a different current format; even then the
        // new format replaces the old one.
        if (chosen != 0 && formats != DEBUG_FORMAT_NONE && formats != format_mask)
            error_at(location, "debug format %qs conflicts with prior selection",
                     debug_format_names[debug_set_to_format(format_mask)]);
        values->x_debug_formats = static_cast<std::int32_t>(format_mask);
        if (was_set)
            was_set->x_debug_formats = static_cast<std::int32_t>(format_mask);
    }
    // Without a level, CTF gets 2, BTF changes no level, and the others raise 0 or 1 to 2 but keep
    // a 3 given earlier.
    if (argument == nullptr || *argument == '\0') {
        if (format_mask == DEBUG_FORMAT_CTF)
            values->x_ctf_level = 2;
        else if (format_mask != DEBUG_FORMAT_BTF && values->x_debug_level <= 1)
            values->x_debug_level = 2;
        return;
    }
    if (format_mask == DEBUG_FORMAT_BTF) {
        error_at(location, "unrecognized btf debug output level %qs", argument);
        return;
    }
    // The result is -1 when the text is no valid integer; otherwise 0 to 3 are accepted. A refused
    // level does not undo the format chosen above.
    std::int64_t level = parse_integer_argument(argument, nullptr, false);
    if (level == -1) {
        error_at(location, "unrecognized debug output level %qs", argument);
        return;
    }
    if (level > 3) {
        error_at(location, "debug output level %qs is too high", argument);
        return;
    }
    if (format_mask == DEBUG_FORMAT_CTF)
        values->x_ctf_level = static_cast<std::int32_t>(level);
    else
        values->x_debug_level = static_cast<std::int32_t>(level);
}

bool parse_alignment_option(const char* text, const char* name, heap_vector<int>* result, bool complain,
                            location_t location)
{
    int count = 0;
    // Numbers are separated by colons, so "16:8" pushes 16, then 8. "16:" fails because strtol
    // consumes nothing after the colon, yet the 16 stays in result.
    for (const char* piece = text;;) {
        char* end = nullptr;
        errno = 0;
        long number = std::strtol(piece, &end, 10);
        if (end == piece || (*end != '\0' && *end != ':') || number < 0) {
            if (complain)
                error_at(location, "invalid arguments for %<-falign-%s%> option: %qs", name, text);
            return false;
        }
        if (number > 65536) {
            if (complain)
                error_at(location, "%<-falign-%s%> is not between 0 and %d", name, 65536);
            return false;
        }
        result->push(static_cast<int>(number));
        ++count;
        if (*end == '\0')
            break;
        piece = end + 1;
    }
    // Tested only after the walk, so result can hold more than four numbers when this returns
    // false.
    if (count > 4) {
        if (complain)
            error_at(location, "invalid number of arguments for %<-falign-%s%> option: %qs", name, text);
        return false;
    }
    return true;
}

void apply_alignment_argument(location_t location, const char* text, const char* name, std::int32_t* flag_field,
                              const char** text_field)
{
    heap_vector<int> numbers;
    // Only a leading 0 changes the fields: "0" or "0:8" stores 1 and drops the text, while "16:8"
    // is merely checked. Success implies at least one number, so numbers[0] exists.
    if (parse_alignment_option(text, name, &numbers, true, location) && numbers[0] == 0) {
        *flag_field = 1;
        *text_field = nullptr;
    }
    heap_vector_release(numbers);
}

bool parse_patchable_entry(const char* text, bool complain, int* entries_out, int* before_out)
{
    char* end = nullptr;
    errno = 0;
    long entries = std::strtol(text, &end, 10);
    long before = 0;
    bool valid = end != text && errno == 0 && entries >= 0;
    if (valid && *end == ',') {
        const char* second = end + 1;
        before = std::strtol(second, &end, 10);
        valid = end != second && errno == 0 && before >= 0;
    }
    // "5,2" gives 5 and 2, "5" gives 5 and 0, and "2,3" fails because before may not exceed
    // entries. The bounds also make both fit an int; on failure the outputs are untouched.
    valid = valid && *end == '\0' && entries <= 65535 && before <= entries;
    if (!valid) {
        if (complain)
            error_at(UNKNOWN_LOCATION, "invalid arguments for %<-fpatchable-function-entry%>");
        return false;
    }
    *entries_out = static_cast<int>(entries);
    *before_out = static_cast<int>(before);
    return true;
}

void split_comma_list(option_text_list** holder, const char* text)
{
    if (*holder == nullptr)
        *holder = static_cast<option_text_list*>(calloc_or_exit(1, sizeof(option_text_list)));
    std::size_t length = std::strlen(text);
    // No item is longer than the whole text, so one buffer serves them all in turn.
    char* item = static_cast<char*>(malloc_or_exit(length + 1));
    std::size_t used = 0;
    for (const char* c = text;; ++c) {
        // A backslash protects only a comma: "a\,b,c" gives "a,b" and "c". Before another
        // character it is kept as text.
        if (*c == '\\' && c[1] == ',') {
            item[used++] = ',';
            ++c;
            continue;
        }
        if (*c == ',' || *c == '\0') {
            bool last = *c == '\0';
            // Empty items are dropped only at the end: "a,,b" gives three items, "a," gives one
            // and "" none.
            if (!last || used != 0) {
                item[used] = '\0';
                (*holder)->items.push(static_cast<char*>(memdup_or_exit(item, used + 1, used + 1)));
            }
            used = 0;
            if (last)
                break;
            continue;
        }
        item[used++] = *c;
    }
    std::free(item);
}

// Whole names are compared, so the order of rows does not matter. The modes are built from bits:
// "all" is 0x10, "used" adds 0x2, "gpr" 0x4 and "arg" 0x8, so "used-gpr" is 0x16. An unknown name
// gives 0, which no row uses.
std::uint32_t parse_call_used_regs(const char* text)
{
    static const struct {
        const char* name;
        std::uint32_t mode;
    } modes[] = {
        {"skip", 0x1},         {"used-gpr-arg", 0x1e}, {"used-gpr", 0x16}, {"used-arg", 0x1a}, {"used", 0x12},
        {"all-gpr-arg", 0x1c}, {"all-gpr", 0x14},      {"all-arg", 0x18},  {"all", 0x10},
    };
    for (const auto& m : modes)
        if (std::strcmp(m.name, text) == 0)
            return m.mode;
    error_at(UNKNOWN_LOCATION, "unrecognized argument to %<-fzero-call-used-regs=%>: %qs", text);
    return 0;
}

void enable_profile_feedback_defaults(option_values* values, option_values* was_set, std::int64_t value)
{
    for (std::size_t option : {OPT_fbranch_probabilities, OPT_fprofile_values, OPT_funroll_loops, OPT_fpeel_loops,
                               OPT_ftracer, OPT_fvpt, OPT_finline_functions, OPT_fipa_cp})
        put_unless_set(values, was_set, option, value);
    // These two are only ever switched on here; value 0 leaves them as they are, unlike the lists
    // around them.
    if (value == 1) {
        put_unless_set(values, was_set, OPT_fipa_cp_clone, 1);
        put_unless_set(values, was_set, OPT_fipa_bit_cp, 1);
    }
    for (std::size_t option : {OPT_fpredictive_commoning, OPT_fsplit_loops, OPT_funswitch_loops, OPT_fgcse_after_reload,
                               OPT_ftree_loop_vectorize, OPT_ftree_slp_vectorize, OPT_fversion_loops_for_strides})
        put_unless_set(values, was_set, option, value);
    // Does not follow value: the same -1 is offered whether the group is turned on or off.
    put_unless_set(values, was_set, OPT_fvect_cost_model_, -1);
    for (std::size_t option : {OPT_ftree_loop_distribute_patterns, OPT_floop_interchange, OPT_floop_unroll_and_jam,
                               OPT_ftree_loop_distribution})
        put_unless_set(values, was_set, option, value);
}
