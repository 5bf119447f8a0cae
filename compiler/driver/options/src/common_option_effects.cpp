// What some common options do beyond storing their value.
#include "common_option_effects.h"

#include <csignal>
#include <cstring>
#include <initializer_list>
#include <sys/resource.h>

#include "comma_items.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "option_values_access.h"
#include "options/common_options.h"
#include "options/decoded_option.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"

// Carries out the effects of options that mean more than one stored number: some write a group of
// related options, some parse a text argument, and others change the diagnostic engine or the
// process itself. Results mostly land in the option values record. Fast math builds on the
// unsafe-math group, and a language's claim on either group is checked separately.
void handle_dump_letters(option_values* values, const char* letters, location_t location, diagnostic_engine* engine)
{
    for (const char* c = letters; *c; ++c) {
        switch (*c) {
        case 'A':
            values->x_dump_flag_A = 1;
            break;
        case 'a':
            values->x_dump_flag_a = 1;
            break;
        case 'p':
            values->x_dump_flag_p = 1;
            break;
        case 'x':
            values->x_dump_flag_x = 1;
            break;
        case 'P':
            values->x_dump_flag_P = 1;
            values->x_dump_flag_p = 1;
            break;
        // Accepted without effect here; without these cases the letters would draw the warning
        // below.
        case 'D':
        case 'I':
        case 'M':
        case 'N':
        case 'U':
            break;
        case 'H': {
            // The default SIGABRT action ends the process with a core dump, which an installed
            // handler could prevent. Raising the soft limit to the hard one needs no privilege and
            // allows the largest dump permitted.
            std::signal(SIGABRT, SIG_DFL);
            rlimit limit;
            if (getrlimit(RLIMIT_CORE, &limit) != 0)
                fatal_error(location, "getting core file size maximum limit: %m");
            limit.rlim_cur = limit.rlim_max;
            if (setrlimit(RLIMIT_CORE, &limit) != 0)
                fatal_error(location, "setting core file size limit to maximum: %m");
            if (engine)
                engine->abort_on_error = true;
            break;
        }
        default:
            warning_at(location, 0, "unrecognized tov debugging option: %c", *c);
            break;
        }
    }
}

void apply_unsafe_math(option_values* values, std::int64_t v)
{
    // When the language has claimed this group, all four members are left alone. Otherwise they
    // follow v, two of them inverted: v = 1 gives trapping math 0, signed zeros 0, associative
    // math 1 and reciprocal math 1.
    if (values->x_set_by_language_unsafe_math)
        return;
    put(values, OPT_ftrapping_math, !v);
    put(values, OPT_fsigned_zeros, !v);
    put(values, OPT_fassociative_math, v);
    put(values, OPT_freciprocal_math, v);
}

void apply_fast_math(option_values* values, std::int64_t v)
{
    if (values->x_set_by_language_fast_math)
        return;
    // Written even when the language has claimed the unsafe-math group; only the four members
    // under it are then skipped, by the check inside the next call.
    put(values, OPT_funsafe_math_optimizations, v);
    apply_unsafe_math(values, v);
    put(values, OPT_ffinite_math_only, v);
    if (!values->x_set_by_language_math_errno)
        put(values, OPT_fmath_errno, !v);
    // Turning fast math off ends here: the settings below are written only for v = 1 and keep
    // their values for v = 0.
    if (v != 1)
        return;
    if (!values->x_set_by_language_excess_precision)
        put(values, OPT_fexcess_precision_, 1);
    put(values, OPT_fsignaling_nans, 0);
    put(values, OPT_frounding_math, 0);
    put(values, OPT_fcx_limited_range, 1);
}

void apply_sanitize(option_values* values, option_values* was_set, const decoded_option* decoded, location_t location)
{
    // Only a mark that the option was given, not a copy of the mask.
    if (was_set)
        was_set->x_sanitize_mask = 1;
    values->x_sanitize_mask = static_cast<std::int32_t>(
        parse_sanitizer_list(decoded->argument, location, OPT_fsanitize_,
                             static_cast<std::uint32_t>(values->x_sanitize_mask), decoded->value, true));
    auto mask = static_cast<std::uint32_t>(values->x_sanitize_mask);
    if (mask & SANITIZE_KERNEL_ADDRESS)
        for (std::size_t option :
             {OPT__param_asan_instrumentation_with_call_threshold_, OPT__param_asan_globals_, OPT__param_asan_stack_,
              OPT__param_asan_instrument_allocas_, OPT__param_asan_use_after_return_})
            put_unless_set(values, was_set, option, 0);
    if (mask & SANITIZE_KERNEL_HWADDRESS)
        for (std::size_t option : {OPT__param_hwasan_instrument_stack_, OPT__param_hwasan_random_frame_tag_,
                                   OPT__param_hwasan_instrument_allocas_})
            put_unless_set(values, was_set, option, 0);
}

bool flto_argument_valid(const char* argument)
{
    if (std::strcmp(argument, "none") == 0 || std::strcmp(argument, "jobserver") == 0 ||
        std::strcmp(argument, "auto") == 0)
        return true;
    // A number must start with 1 to 9, which refuses "0", "08" and the empty text, whose
    // terminator lies below '1'. "16" passes, while "4x" fails in the loop.
    if (*argument < '1' || *argument > '9')
        return false;
    for (const char* c = argument; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

bool handle_callgraph_items(option_values* values, const char* items)
{
    // Each list starts from nothing, so "su,da" gives 2 | 4 = 6 whatever came before. An unknown
    // or empty item ends the walk with false, but bits from the items before it stay set.
    values->x_callgraph_info = 0;
    return for_each_comma_item(items, [values](const char* item, std::size_t length) {
        // Items are not terminated at the comma, so the length test is what keeps "su" from
        // matching "sux".
        if (length == 2 && std::strncmp(item, "su", 2) == 0) {
            values->x_callgraph_info |= 2;
            values->x_stack_usage_info = 1;
            return true;
        }
        if (length == 2 && std::strncmp(item, "da", 2) == 0) {
            values->x_callgraph_info |= 4;
            return true;
        }
        return false;
    });
}

void set_engine_setting(diagnostic_engine* engine, std::size_t option, std::int64_t v)
{
    if (engine == nullptr)
        return;
    int value = static_cast<int>(v);
    switch (option) {
    case OPT_fdiagnostics_column_origin_:
        engine->column_origin = value;
        break;
    case OPT_fdiagnostics_column_unit_:
        engine->column_unit = static_cast<diagnostic_column_unit>(value);
        break;
    case OPT_fdiagnostics_escape_format_:
        engine->escape_format = value;
        break;
    case OPT_fdiagnostics_minimum_margin_width_:
        engine->min_margin_width = value;
        break;
    case OPT_fdiagnostics_path_format_:
        engine->path_format = value;
        break;
    case OPT_fdiagnostics_show_caret:
        engine->show_source = value != 0;
        break;
    case OPT_fdiagnostics_show_cwe:
        engine->show_cwe = value != 0;
        break;
    case OPT_fdiagnostics_show_labels:
        engine->show_labels = value != 0;
        break;
    case OPT_fdiagnostics_show_line_numbers:
        engine->show_line_numbers = value != 0;
        break;
    case OPT_fdiagnostics_show_location_:
        // Stored on the printer rather than in the engine itself, so the engine must already have
        // a printer.
        engine->printer->wrapping.rule = static_cast<prefix_rule>(value);
        break;
    case OPT_fdiagnostics_show_option:
        engine->show_option_name = value != 0;
        break;
    case OPT_fdiagnostics_show_path_depths:
        engine->show_path_depths = value != 0;
        break;
    case OPT_fdiagnostics_show_rules:
        engine->show_rules = value != 0;
        break;
    default:
        break;
    }
}

void append_help_request(option_values* values, const char* request)
{
    // The list is created on first use. No constructor runs, so zeroed memory has to be a valid
    // empty heap_vector.
    if (values->x_help_requests == nullptr)
        values->x_help_requests = static_cast<option_text_list*>(calloc_or_exit(1, sizeof(option_text_list)));
    std::size_t length = std::strlen(request);
    values->x_help_requests->items.push(static_cast<char*>(memdup_or_exit(request, length + 1, length + 1)));
}
