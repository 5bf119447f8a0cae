// The handler of language-independent options: the options whose effect
// needs code beyond storing their value.
#include "options/common_options.h"

#include <csignal>
#include <cstring>
#include <initializer_list>
#include <sys/resource.h>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "comma_items.h"
#include "option_checks.h"
#include "option_values_access.h"
#include "options/decoded_option.h"
#include "options/implied_options.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "options/target_option_hooks.h"
#include "options/warning_control.h"
#include "support/alloc_or_exit.h"

void (*common_help_printer)(const char* request, std::uint32_t language_mask, bool show_undocumented) = nullptr;

namespace {

bool driver_only_mask(std::uint32_t language_mask) { return language_mask == OPTF_DRIVER; }

void handle_dump_letters(option_values* values, const char* letters, location_t location, diagnostic_engine* engine)
{
    for (const char* c = letters; *c; ++c) {
        switch (*c) {
        case 'A': values->x_dump_flag_A = 1; break;
        case 'a': values->x_dump_flag_a = 1; break;
        case 'p': values->x_dump_flag_p = 1; break;
        case 'x': values->x_dump_flag_x = 1; break;
        case 'P':
            values->x_dump_flag_P = 1;
            values->x_dump_flag_p = 1;
            break;
        case 'D': case 'I': case 'M': case 'N': case 'U': break;
        case 'H': {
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
        default: warning_at(location, 0, "unrecognized tov debugging option: %c", *c); break;
        }
    }
}

void apply_unsafe_math(option_values* values, std::int64_t v)
{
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
    put(values, OPT_funsafe_math_optimizations, v);
    apply_unsafe_math(values, v);
    put(values, OPT_ffinite_math_only, v);
    if (!values->x_set_by_language_math_errno)
        put(values, OPT_fmath_errno, !v);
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
    if (was_set)
        was_set->x_sanitize_mask = 1;
    values->x_sanitize_mask = static_cast<std::int32_t>(parse_sanitizer_list(
        decoded->argument, location, OPT_fsanitize_, static_cast<std::uint32_t>(values->x_sanitize_mask),
        decoded->value, true));
    auto mask = static_cast<std::uint32_t>(values->x_sanitize_mask);
    if (mask & SANITIZE_KERNEL_ADDRESS)
        for (std::size_t option : {OPT__param_asan_instrumentation_with_call_threshold_, OPT__param_asan_globals_,
                                   OPT__param_asan_stack_, OPT__param_asan_instrument_allocas_,
                                   OPT__param_asan_use_after_return_})
            put_unless_set(values, was_set, option, 0);
    if (mask & SANITIZE_KERNEL_HWADDRESS)
        for (std::size_t option : {OPT__param_hwasan_instrument_stack_, OPT__param_hwasan_random_frame_tag_,
                                   OPT__param_hwasan_instrument_allocas_})
            put_unless_set(values, was_set, option, 0);
}

bool flto_argument_valid(const char* argument)
{
    if (std::strcmp(argument, "none") == 0 || std::strcmp(argument, "jobserver") == 0
        || std::strcmp(argument, "auto") == 0)
        return true;
    if (*argument < '1' || *argument > '9')
        return false;
    for (const char* c = argument; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

bool handle_callgraph_items(option_values* values, const char* items)
{
    values->x_callgraph_info = 0;
    return for_each_comma_item(items, [values](const char* item, std::size_t length) {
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
    case OPT_fdiagnostics_column_origin_: engine->column_origin = value; break;
    case OPT_fdiagnostics_column_unit_: engine->column_unit = static_cast<diagnostic_column_unit>(value); break;
    case OPT_fdiagnostics_escape_format_: engine->escape_format = value; break;
    case OPT_fdiagnostics_minimum_margin_width_: engine->min_margin_width = value; break;
    case OPT_fdiagnostics_path_format_: engine->path_format = value; break;
    case OPT_fdiagnostics_show_caret: engine->show_source = value != 0; break;
    case OPT_fdiagnostics_show_cwe: engine->show_cwe = value != 0; break;
    case OPT_fdiagnostics_show_labels: engine->show_labels = value != 0; break;
    case OPT_fdiagnostics_show_line_numbers: engine->show_line_numbers = value != 0; break;
    case OPT_fdiagnostics_show_location_: engine->printer->wrapping.rule = static_cast<prefix_rule>(value); break;
    case OPT_fdiagnostics_show_option: engine->show_option_name = value != 0; break;
    case OPT_fdiagnostics_show_path_depths: engine->show_path_depths = value != 0; break;
    case OPT_fdiagnostics_show_rules: engine->show_rules = value != 0; break;
    default: break;
    }
}

void append_help_request(option_values* values, const char* request)
{
    if (values->x_help_requests == nullptr)
        values->x_help_requests = static_cast<option_text_list*>(calloc_or_exit(1, sizeof(option_text_list)));
    std::size_t length = std::strlen(request);
    values->x_help_requests->items.push(static_cast<char*>(memdup_or_exit(request, length + 1, length + 1)));
}

// Options handled here without a variable of their own; anything else
// without a variable reaching this handler is an inconsistent table.
bool handled_without_variable(std::size_t option);

}  // namespace

const char* diagnostics_output_base(const option_values* values)
{
    for (const char* base : {values->x_dumpbase, values->x_main_input_basename, program_name})
        if (base != nullptr && base[0] != '\0')
            return base;
    return "tov";
}

bool common_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                          std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                          const option_handler_set* handlers, diagnostic_engine* engine,
                          void (*target_override_hook)())
{
    OPTION_CHECK(decoded->canonical_count <= 2, "common_handle_option");
    std::size_t option = decoded->option_index;
    const char* arg = decoded->argument;
    std::int64_t value = decoded->value;
    switch (option) {
    case OPT__help:
    case OPT__help_:
    case OPT__target_help:
    case OPT__version:
        if (driver_only_mask(language_mask))
            break;
        if (option == OPT__help_ && arg)
            append_help_request(values, arg);
        if ((option == OPT__help || option == OPT__target_help) && target_override_hook)
            target_override_hook();
        if ((option == OPT__help || option == OPT__target_help) && common_help_printer)
            common_help_printer(option == OPT__help ? nullptr : "target", language_mask,
                                get(values, OPT_v) != 0 || get(values, OPT_Wextra) != 0);
        values->x_exit_after_options = 1;
        break;
    case OPT_Wattributes_:
        if (driver_only_mask(language_mask))
            break;
        if (value == 1) {
            error_at(location, "arguments ignored for %<-Wattributes=%>; use %<-Wno-attributes=%> instead");
            break;
        }
        if (arg[0] != '\0' && arg[std::strlen(arg) - 1] == ',') {
            error_at(location, "trailing %<,%> in arguments for %<-Wno-attributes=%>");
            break;
        }
        split_comma_list(&values->x_ignored_attributes, arg);
        break;
    case OPT_Werror:
        if (engine)
            engine->warnings_are_errors = value != 0;
        break;
    case OPT_Werror_:
        apply_werror_option(arg, value, language_mask, handlers, values, was_set, location, engine);
        break;
    case OPT_Wfatal_errors:
        if (engine)
            engine->errors_are_fatal = value != 0;
        break;
    case OPT_Wstack_usage_:
        values->x_stack_usage_info = value != -1;
        break;
    case OPT_Wstrict_aliasing:
        OPTION_CHECK(value == 0 || value == 1, "set_Wstrict_aliasing");
        put(values, OPT_Wstrict_aliasing_, value ? 3 : 0);
        break;
    case OPT_Wstrict_overflow:
        put(values, OPT_Wstrict_overflow_, value ? 2 : 0);
        break;
    case OPT_Wsystem_headers:
        if (engine)
            engine->warn_in_system_headers = value != 0;
        break;
    case OPT_aux_info:
        values->x_aux_info_requested = 1;
        break;
    case OPT_d:
        handle_dump_letters(values, arg, location, engine);
        break;
    case OPT_falign_functions_:
        apply_alignment_argument(location, arg, "functions", &values->x_falign_functions, &values->x_falign_functions_text);
        break;
    case OPT_falign_jumps_:
        apply_alignment_argument(location, arg, "jumps", &values->x_falign_jumps, &values->x_falign_jumps_text);
        break;
    case OPT_falign_labels_:
        apply_alignment_argument(location, arg, "labels", &values->x_falign_labels, &values->x_falign_labels_text);
        break;
    case OPT_falign_loops_:
        apply_alignment_argument(location, arg, "loops", &values->x_falign_loops, &values->x_falign_loops_text);
        break;
    case OPT_fauto_profile_:
        values->x_auto_profile = 1;
        values->x_fauto_profile_text = option_concat(arg, nullptr);
        [[fallthrough]];
    case OPT_fauto_profile:
        enable_profile_feedback_defaults(values, was_set, 1);
        put_unless_set(values, was_set, OPT_fprofile_correction, 1);
        break;
    case OPT_fcallgraph_info:
        values->x_callgraph_info = 1;
        break;
    case OPT_fcallgraph_info_:
        if (!handle_callgraph_items(values, arg))
            return false;
        break;
    case OPT_fcanon_prefix_map:
        values->x_canon_prefix_map = static_cast<std::int32_t>(value);
        break;
    case OPT_fdiagnostics_color_:
        if (engine)
            diagnostic_setup_color(engine, static_cast<int>(value));
        break;
    case OPT_fdiagnostics_urls_:
        if (engine)
            diagnostic_setup_urls(engine, static_cast<int>(value));
        break;
    case OPT_fdiagnostics_format_:
        if (engine)
            diagnostic_output_format_init(engine, diagnostics_output_base(values), static_cast<int>(value));
        break;
    case OPT_fdiagnostics_column_origin_:
    case OPT_fdiagnostics_column_unit_:
    case OPT_fdiagnostics_escape_format_:
    case OPT_fdiagnostics_minimum_margin_width_:
    case OPT_fdiagnostics_path_format_:
    case OPT_fdiagnostics_show_caret:
    case OPT_fdiagnostics_show_cwe:
    case OPT_fdiagnostics_show_labels:
    case OPT_fdiagnostics_show_line_numbers:
    case OPT_fdiagnostics_show_location_:
    case OPT_fdiagnostics_show_option:
    case OPT_fdiagnostics_show_path_depths:
    case OPT_fdiagnostics_show_rules:
        set_engine_setting(engine, option, value);
        break;
    case OPT_fdiagnostics_parseable_fixits:
        if (engine)
            engine->extra_output = value ? EXTRA_OUTPUT_FIXITS_V1 : EXTRA_OUTPUT_NONE;
        break;
    case OPT_fipa_icf:
        put(values, OPT_fipa_icf_functions, value);
        put(values, OPT_fipa_icf_variables, value);
        break;
    case OPT_finline_limit_:
        put_unless_set(values, was_set, OPT__param_max_inline_insns_single_, value / 2);
        put_unless_set(values, was_set, OPT__param_max_inline_insns_auto_, value / 2);
        break;
    case OPT_finstrument_functions_exclude_file_list_:
        split_comma_list(&values->x_instrument_exclude_files, arg);
        break;
    case OPT_finstrument_functions_exclude_function_list_:
        split_comma_list(&values->x_instrument_exclude_functions, arg);
        break;
    case OPT_flto:
        values->x_lto_text = value ? "" : nullptr;
        break;
    case OPT_flto_:
        if (!flto_argument_valid(arg))
            error_at(location, "unrecognized argument to %<-flto=%> option: %qs", arg);
        break;
    case OPT_fmax_errors_:
        if (engine)
            engine->error_limit = static_cast<int>(value);
        break;
    case OPT_fmessage_length_:
        if (engine) {
            pp_set_wrap_width(engine->printer, static_cast<int>(value));
            diagnostic_set_max_source_width(engine, static_cast<int>(value));
        }
        break;
    case OPT_foffload_abi_:
        error_at(location, "%<-foffload-abi%> option can be specified only for offload compiler");
        break;
    case OPT_fpack_struct_:
        if (value < 1 || value > 16 || (value & (value - 1)) != 0)
            error_at(location, "structure alignment must be a small power of two, not %wu",
                     static_cast<unsigned long long>(value));
        else
            values->x_max_field_alignment = static_cast<std::int32_t>(value);
        break;
    case OPT_fpatchable_function_entry_: {
        int entries = 0;
        int before = 0;
        if (parse_patchable_entry(arg, true, &entries, &before)) {
            values->x_patchable_entry_size = entries;
            values->x_patchable_entry_before = before;
        }
        break;
    }
    case OPT_fprofile_generate_:
        values->x_profile_data_prefix = option_concat(arg, nullptr);
        [[fallthrough]];
    case OPT_fprofile_generate:
        for (std::size_t implied : {OPT_fprofile_arcs, OPT_fprofile_values, OPT_finline_functions, OPT_fipa_bit_cp})
            put_unless_set(values, was_set, implied, option == OPT_fprofile_generate ? value : 1);
        break;
    case OPT_fprofile_info_section:
        values->x_profile_info_section = ".vamcov_info";
        break;
    case OPT_fprofile_use_:
        values->x_profile_data_prefix = option_concat(arg, nullptr);
        values->x_profile_use = 1;
        value = 1;
        [[fallthrough]];
    case OPT_fprofile_use:
        enable_profile_feedback_defaults(values, was_set, value);
        put_unless_set(values, was_set, OPT_fprofile_reorder_functions, value);
        if (get(values, OPT_fvpt) && !option_was_set(was_set, OPT_fdevirtualize_speculatively))
            put(values, OPT_fdevirtualize_speculatively, 0);
        break;
    case OPT_frandom_seed:
    case OPT_fstack_limit:
        if (value)
            return false;
        break;
    case OPT_freport_bug:
        if (engine)
            engine->report_bug = value != 0;
        break;
    case OPT_fsanitize_:
        apply_sanitize(values, was_set, decoded, location);
        break;
    case OPT_fsanitize_recover_:
        values->x_sanitize_recover_mask = static_cast<std::int32_t>(parse_sanitizer_list(
            arg, location, option, static_cast<std::uint32_t>(values->x_sanitize_recover_mask), value, true));
        break;
    case OPT_fsanitize_trap_:
        values->x_sanitize_trap_mask = static_cast<std::int32_t>(parse_sanitizer_list(
            arg, location, option, static_cast<std::uint32_t>(values->x_sanitize_trap_mask), value, true));
        break;
    case OPT_fsanitize_recover:
        if (value)
            values->x_sanitize_recover_mask |= 0x3fff6e0;
        else
            values->x_sanitize_recover_mask &= static_cast<std::int32_t>(0xfc00001fu);
        break;
    case OPT_fsanitize_trap:
        if (value)
            values->x_sanitize_trap_mask |= 0x3ffffe0;
        else
            values->x_sanitize_trap_mask &= static_cast<std::int32_t>(0xfc00001fu);
        break;
    case OPT_fsanitize_address_use_after_scope:
        put(values, option, value);
        break;
    case OPT_fsched_stalled_insns_:
        put(values, option, value == 0 ? -1 : value);
        break;
    case OPT_fsched_stalled_insns_dep_:
        put(values, option, value);
        break;
    case OPT_fshow_column:
        if (engine)
            engine->show_column = value != 0;
        break;
    case OPT_fstack_check_:
        if (std::strcmp(arg, "no") == 0)
            put(values, OPT_fstack_check_, 0);
        else if (std::strcmp(arg, "generic") == 0)
            put(values, OPT_fstack_check_, 1);
        else if (std::strcmp(arg, "specific") == 0)
            put(values, OPT_fstack_check_, 2);
        else
            warning_at(location, 0, "unknown stack check parameter %qs", arg);
        break;
    case OPT_fstack_usage:
        put(values, option, value);
        values->x_stack_usage_info = static_cast<std::int32_t>(value);
        break;
    case OPT_fstrict_overflow:
        put(values, OPT_fwrapv, !value);
        put(values, OPT_fwrapv_pointer, !value);
        if (!value)
            put(values, OPT_ftrapv, 0);
        break;
    case OPT_ftrapv:
        if (value)
            put(values, OPT_fwrapv, 0);
        break;
    case OPT_fwrapv:
        if (value)
            put(values, OPT_ftrapv, 0);
        break;
    case OPT_ftabstop_:
        if (engine && value >= 1 && value <= 100)
            engine->tab_stop = static_cast<int>(value);
        break;
    case OPT_ffast_math:
        apply_fast_math(values, value);
        break;
    case OPT_funsafe_math_optimizations:
        apply_unsafe_math(values, value);
        break;
    case OPT_fzero_call_used_regs_:
        values->x_zero_call_used_regs_mode = static_cast<std::int32_t>(parse_call_used_regs(arg));
        break;
    case OPT_g:
    case OPT_gvamdb:
        set_debug_level(DEBUG_FORMAT_NONE, arg, values, was_set, location);
        break;
    case OPT_gbtf:
        set_debug_level(DEBUG_FORMAT_BTF, arg, values, was_set, location);
        if (values->x_debug_level <= 1)
            values->x_debug_level = 2;
        break;
    case OPT_gctf:
        set_debug_level(DEBUG_FORMAT_CTF, arg, values, was_set, location);
        if (values->x_debug_level <= 1 && values->x_ctf_level > 0)
            values->x_debug_level = 2;
        break;
    case OPT_gdwarf:
        if (arg && *arg) {
            error_at(location,
                     "%<-gdwarf%s%> is ambiguous; use %<-gdwarf-%s%> for DWARF version or %<-gdwarf%> %<-g%s%> for "
                     "debug level",
                     arg, arg, arg);
            break;
        }
        value = values->x_dwarf_version;
        [[fallthrough]];
    case OPT_gdwarf_dash:
        if (value < 2 || value > 5)
            error_at(location, "dwarf version %wu is not supported", static_cast<unsigned long long>(value));
        else
            values->x_dwarf_version = static_cast<std::int32_t>(value);
        set_debug_level(DEBUG_FORMAT_DWARF, "", values, was_set, location);
        break;
    case OPT_gvms:
        set_debug_level(DEBUG_FORMAT_VMS, arg, values, was_set, location);
        break;
    case OPT_pedantic_errors:
        if (engine)
            engine->pedwarns_are_errors = true;
        control_warning_option(OPT_Wpedantic, DIAG_ERROR, nullptr, value != 0, location, language_mask, handlers,
                               values, was_set, engine);
        break;
    case OPT_w:
        if (engine)
            engine->suppress_warnings = true;
        break;
    default:
        OPTION_CHECK(option_table[option].variable_offset != option_no_variable || handled_without_variable(option),
                     "common_handle_option");
        break;
    }
    return common_handle_option_auto(values, was_set, decoded, language_mask, kind, location, handlers, engine);
}

bool target_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                          std::uint32_t, diagnostic_kind kind, location_t location, const option_handler_set*,
                          diagnostic_engine* engine, void (*)())
{
    OPTION_CHECK(engine == global_diagnostic_engine && kind == DIAG_UNSPECIFIED, "target_handle_option");
    if (option_target.handle_option == nullptr)
        return true;
    return option_target.handle_option(values, was_set, decoded, location);
}

namespace {

bool handled_without_variable(std::size_t option)
{
    switch (option) {
    // Handled by other parts or deferred through the table.
    case OPT__completion_:
    case OPT_O:
    case OPT_Ofast:
    case OPT_Og:
    case OPT_Os:
    case OPT_Oz:
    case OPT_fmultiflags:
    case OPT_foffload_options_:
    case OPT_fopt_info:
    case OPT_fsched_verbose_:
    case OPT_ftree_vectorize:
    case OPT_fuse_ld_dovrel:
    case OPT_fuse_ld_tarnel:
    case OPT_fuse_ld_lld:
    case OPT_fuse_ld_mold:
    case OPT_fuse_linker_plugin:
    case OPT_gz:
    case OPT_gz_:
        return true;
    default:
        return false;
    }
}

}  // namespace
