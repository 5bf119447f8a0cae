// The handler of language-independent options: the options whose effect
// needs code beyond storing their value.
#include "options/common_options.h"

#include <cstring>
#include <initializer_list>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "common_option_effects.h"
#include "option_checks.h"
#include "option_values_access.h"
#include "options/decoded_option.h"
#include "options/implied_options.h"
#include "options/option_action_table.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "options/target_option_hooks.h"
#include "options/warning_control.h"
#include "support/alloc_or_exit.h"

// Stays null until a printer is installed. on_help_or_version tests it before calling, so without
// one no printer runs but the exit is still requested. A null request stands for plain --help and
// "target" for --target-help.
void (*common_help_printer)(const char* request, std::uint32_t language_mask, bool show_undocumented) = nullptr;

namespace {

// An equality test, not a bit test: a mask that holds OPTF_DRIVER together with other bits does
// not count as driver only.
bool driver_only_mask(std::uint32_t language_mask) { return language_mask == OPTF_DRIVER; }

// Options handled here without a variable of their own; anything else
// without a variable reaching this handler is an inconsistent table.
bool handled_without_variable(std::size_t option);

// One common option being carried out.
struct common_option_call {
    // Where the handlers write their results. The struct only borrows its pointers;
    // common_handle_option builds one on its stack for each option that has an action.
    option_values* values;
    // Consulted through put_unless_set and option_was_set, so that settings implied by another
    // option give way to those given explicitly.
    option_values* was_set;
    const decoded_option* decoded;
    std::uint32_t language_mask;
    location_t location;
    const option_handler_set* handlers;
    // May be null, in which case the handlers that set an engine field directly skip that step and
    // still accept the option.
    diagnostic_engine* engine;
    void (*target_override_hook)();
    std::size_t option;
    // Some options come without an argument, so on_help_or_version and on_gdwarf test it for null.
    // Others, such as on_fstack_check_, read it at once and must only be registered for options
    // that carry one.
    const char* arg;
    // A working copy of the decoded value. on_fprofile_use_ and on_gdwarf overwrite it before
    // handing the call on to another handler; the decoded option itself keeps its original value.
    std::int64_t value;
};

// Carries out what the option does beyond storing its value; false rejects
// the option.
using common_option_action = bool (*)(common_option_call& c);

// --help, --help=, --target-help and --version.
bool on_help_or_version(common_option_call& c)
{
    // With the driver mask alone the option is accepted without any effect here; in particular no
    // exit is requested.
    if (driver_only_mask(c.language_mask))
        return true;
    // Only the form with an argument adds a request; it does not reach the printer below.
    if (c.option == OPT__help_ && c.arg)
        append_help_request(c.values, c.arg);
    if ((c.option == OPT__help || c.option == OPT__target_help) && c.target_override_hook)
        c.target_override_hook();
    // The printer runs at once, so -v and -Wextra make undocumented options appear only if their
    // values were already stored when this option is handled.
    if ((c.option == OPT__help || c.option == OPT__target_help) && common_help_printer)
        common_help_printer(c.option == OPT__help ? nullptr : "target", c.language_mask,
                            get(c.values, OPT_v) != 0 || get(c.values, OPT_Wextra) != 0);
    // Reached by all four options. For --version it is the only effect in this handler.
    c.values->x_exit_after_options = 1;
    return true;
}

// Both error paths return true, so the option is not rejected and processing goes on; the ignored
// list is simply left as it was.
bool on_Wattributes_(common_option_call& c)
{
    if (driver_only_mask(c.language_mask))
        return true;
    if (c.value == 1) {
        error_at(c.location, "arguments ignored for %<-Wattributes=%>; use %<-Wno-attributes=%> instead");
        return true;
    }
    // The test for an empty argument must come first, because strlen would give 0 and the index
    // would fall before the start of the string. "a,b" passes, "a,b," is reported.
    if (c.arg[0] != '\0' && c.arg[std::strlen(c.arg) - 1] == ',') {
        error_at(c.location, "trailing %<,%> in arguments for %<-Wno-attributes=%>");
        return true;
    }
    split_comma_list(&c.values->x_ignored_attributes, c.arg);
    return true;
}

bool on_Werror(common_option_call& c)
{
    if (c.engine)
        c.engine->warnings_are_errors = c.value != 0;
    return true;
}

bool on_Werror_(common_option_call& c)
{
    apply_werror_option(c.arg, c.value, c.language_mask, c.handlers, c.values, c.was_set, c.location, c.engine);
    return true;
}

bool on_Wfatal_errors(common_option_call& c)
{
    if (c.engine)
        c.engine->errors_are_fatal = c.value != 0;
    return true;
}

// The value -1 is the one that turns the information off. Every other value, 0 included, turns it
// on. on_fstack_usage writes the same field, so the later of the two options decides.
bool on_Wstack_usage_(common_option_call& c)
{
    c.values->x_stack_usage_info = c.value != -1;
    return true;
}

bool on_Wstrict_aliasing(common_option_call& c)
{
    // The plain form is only on or off, and it is translated to the level kept by the form with an
    // argument: on becomes 3, off becomes 0.
    OPTION_CHECK(c.value == 0 || c.value == 1, "set_Wstrict_aliasing");
    put(c.values, OPT_Wstrict_aliasing_, c.value ? 3 : 0);
    return true;
}

bool on_Wstrict_overflow(common_option_call& c)
{
    // The same translation as for strict aliasing, but on becomes level 2. Any nonzero value
    // counts as on.
    put(c.values, OPT_Wstrict_overflow_, c.value ? 2 : 0);
    return true;
}

bool on_Wsystem_headers(common_option_call& c)
{
    if (c.engine)
        c.engine->warn_in_system_headers = c.value != 0;
    return true;
}

bool on_aux_info(common_option_call& c)
{
    c.values->x_aux_info_requested = 1;
    return true;
}

bool on_d(common_option_call& c)
{
    handle_dump_letters(c.values, c.arg, c.location, c.engine);
    return true;
}

// The four alignment handlers differ only in the name and the pair of fields they pass. The number
// field and the text field must belong to the same option as the name.
bool on_falign_functions_(common_option_call& c)
{
    apply_alignment_argument(c.location, c.arg, "functions", &c.values->x_falign_functions,
                             &c.values->x_falign_functions_text);
    return true;
}

bool on_falign_jumps_(common_option_call& c)
{
    apply_alignment_argument(c.location, c.arg, "jumps", &c.values->x_falign_jumps, &c.values->x_falign_jumps_text);
    return true;
}

bool on_falign_labels_(common_option_call& c)
{
    apply_alignment_argument(c.location, c.arg, "labels", &c.values->x_falign_labels, &c.values->x_falign_labels_text);
    return true;
}

bool on_falign_loops_(common_option_call& c)
{
    apply_alignment_argument(c.location, c.arg, "loops", &c.values->x_falign_loops, &c.values->x_falign_loops_text);
    return true;
}

// Also the last step of on_fauto_profile_, so both spellings bring the same implied settings.
// Profile correction goes through put_unless_set and therefore keeps a value the user gave
// explicitly.
bool on_fauto_profile(common_option_call& c)
{
    enable_profile_feedback_defaults(c.values, c.was_set, 1);
    put_unless_set(c.values, c.was_set, OPT_fprofile_correction, 1);
    return true;
}

bool on_fauto_profile_(common_option_call& c)
{
    // The form with an argument has to switch the feature on itself, and records the text before
    // it shares the rest with the plain form.
    c.values->x_auto_profile = 1;
    c.values->x_fauto_profile_text = option_concat(c.arg, nullptr);
    return on_fauto_profile(c);
}

bool on_fcallgraph_info(common_option_call& c)
{
    c.values->x_callgraph_info = 1;
    return true;
}

// The helper's result is returned as it is, so a false from it rejects the option and
// common_handle_option stops before its final step.
bool on_fcallgraph_info_(common_option_call& c) { return handle_callgraph_items(c.values, c.arg); }

bool on_fcanon_prefix_map(common_option_call& c)
{
    c.values->x_canon_prefix_map = static_cast<std::int32_t>(c.value);
    return true;
}

bool on_fdiagnostics_color_(common_option_call& c)
{
    if (c.engine)
        diagnostic_setup_color(c.engine, static_cast<int>(c.value));
    return true;
}

bool on_fdiagnostics_urls_(common_option_call& c)
{
    if (c.engine)
        diagnostic_setup_urls(c.engine, static_cast<int>(c.value));
    return true;
}

bool on_fdiagnostics_format_(common_option_call& c)
{
    // The base name is worked out at this moment from the values stored so far. A dump base set by
    // a later option does not reach this call.
    if (c.engine)
        diagnostic_output_format_init(c.engine, diagnostics_output_base(c.values), static_cast<int>(c.value));
    return true;
}

// The -fdiagnostics- options that set one engine field.
bool on_diagnostics_engine_setting(common_option_call& c)
{
    // The option number is passed along because many table entries share this handler, and the
    // number is what tells them apart.
    set_engine_setting(c.engine, c.option, c.value);
    return true;
}

bool on_fdiagnostics_parseable_fixits(common_option_call& c)
{
    // Switching the option off sets the extra output to none; it does not bring back an earlier
    // choice.
    if (c.engine)
        c.engine->extra_output = c.value ? EXTRA_OUTPUT_FIXITS_V1 : EXTRA_OUTPUT_NONE;
    return true;
}

// Sets both narrower options without asking whether they were given before. An explicit setting of
// one of them therefore lasts only if it comes later.
bool on_fipa_icf(common_option_call& c)
{
    put(c.values, OPT_fipa_icf_functions, c.value);
    put(c.values, OPT_fipa_icf_variables, c.value);
    return true;
}

bool on_finline_limit_(common_option_call& c)
{
    // Each of the two limits gets half of the value, rounded toward zero by the integer division:
    // 600 gives 300 and so does 601. A limit given explicitly as a parameter is kept.
    put_unless_set(c.values, c.was_set, OPT__param_max_inline_insns_single_, c.value / 2);
    put_unless_set(c.values, c.was_set, OPT__param_max_inline_insns_auto_, c.value / 2);
    return true;
}

bool on_finstrument_functions_exclude_file_list_(common_option_call& c)
{
    split_comma_list(&c.values->x_instrument_exclude_files, c.arg);
    return true;
}

bool on_finstrument_functions_exclude_function_list_(common_option_call& c)
{
    split_comma_list(&c.values->x_instrument_exclude_functions, c.arg);
    return true;
}

bool on_flto(common_option_call& c)
{
    // The on form stores a non-null text and the off form null, so the pointer itself tells the
    // two apart.
    c.values->x_lto_text = c.value ? "" : nullptr;
    return true;
}

// Only checks the argument; nothing is stored here. A bad one is reported, yet the option still
// counts as accepted.
bool on_flto_(common_option_call& c)
{
    if (!flto_argument_valid(c.arg))
        error_at(c.location, "unrecognized argument to %<-flto=%> option: %qs", c.arg);
    return true;
}

bool on_fmax_errors_(common_option_call& c)
{
    if (c.engine)
        c.engine->error_limit = static_cast<int>(c.value);
    return true;
}

bool on_fmessage_length_(common_option_call& c)
{
    // Both widths follow the one number: the wrapping of message text and the width of quoted
    // source lines.
    if (c.engine) {
        pp_set_wrap_width(c.engine->printer, static_cast<int>(c.value));
        diagnostic_set_max_source_width(c.engine, static_cast<int>(c.value));
    }
    return true;
}

bool on_foffload_abi_(common_option_call& c)
{
    error_at(c.location, "%<-foffload-abi%> option can be specified only for offload compiler");
    return true;
}

bool on_fpack_struct_(common_option_call& c)
{
    // A power of two has one bit set, so value & (value - 1) is 0: 8 & 7 is 0 and passes, 12 & 11
    // is 8 and fails. The range test is needed as well, since 0 would pass the bit test. Accepted
    // are 1, 2, 4, 8 and 16; otherwise the old alignment stays.
    if (c.value < 1 || c.value > 16 || (c.value & (c.value - 1)) != 0)
        error_at(c.location, "structure alignment must be a small power of two, not %wu",
                 static_cast<unsigned long long>(c.value));
    else
        c.values->x_max_field_alignment = static_cast<std::int32_t>(c.value);
    return true;
}

bool on_fpatchable_function_entry_(common_option_call& c)
{
    int entries = 0;
    int before = 0;
    // The results are parsed into locals first, so a failed parse leaves both stored numbers
    // unchanged and they are replaced only as a pair.
    if (parse_patchable_entry(c.arg, true, &entries, &before)) {
        c.values->x_patchable_entry_size = entries;
        c.values->x_patchable_entry_before = before;
    }
    return true;
}

bool on_fprofile_generate(common_option_call& c)
{
    // on_fprofile_generate_ also ends here. For the plain form the implied options follow its on
    // or off value, while the form with an argument implies 1 whatever its value is. Explicit
    // settings win in both cases.
    for (std::size_t implied : {OPT_fprofile_arcs, OPT_fprofile_values, OPT_finline_functions, OPT_fipa_bit_cp})
        put_unless_set(c.values, c.was_set, implied, c.option == OPT_fprofile_generate ? c.value : 1);
    return true;
}

bool on_fprofile_generate_(common_option_call& c)
{
    c.values->x_profile_data_prefix = option_concat(c.arg, nullptr);
    return on_fprofile_generate(c);
}

bool on_fprofile_info_section(common_option_call& c)
{
    c.values->x_profile_info_section = ".vamcov_info";
    return true;
}

bool on_fprofile_use(common_option_call& c)
{
    // This must come before the test of OPT_fvpt below, so that the test sees whatever value the
    // helper leaves there.
    enable_profile_feedback_defaults(c.values, c.was_set, c.value);
    put_unless_set(c.values, c.was_set, OPT_fprofile_reorder_functions, c.value);
    // Speculative devirtualization is turned off when OPT_fvpt is on, unless the user set it
    // explicitly either way.
    if (get(c.values, OPT_fvpt) && !option_was_set(c.was_set, OPT_fdevirtualize_speculatively))
        put(c.values, OPT_fdevirtualize_speculatively, 0);
    return true;
}

bool on_fprofile_use_(common_option_call& c)
{
    c.values->x_profile_data_prefix = option_concat(c.arg, nullptr);
    c.values->x_profile_use = 1;
    // on_fprofile_use passes the value on to the implied options as their on or off state, so it
    // has to be 1 here and set before the call.
    c.value = 1;
    return on_fprofile_use(c);
}

// -frandom-seed and -fstack-limit: the positive forms are rejected.
bool on_negative_form_only(common_option_call& c) { return !c.value; }

bool on_freport_bug(common_option_call& c)
{
    if (c.engine)
        c.engine->report_bug = c.value != 0;
    return true;
}

bool on_fsanitize_(common_option_call& c)
{
    apply_sanitize(c.values, c.was_set, c.decoded, c.location);
    return true;
}

bool on_fsanitize_recover_(common_option_call& c)
{
    // The current mask goes in and the result replaces it, so repeated options can build on each
    // other. The casts are there because the field is signed while the parser works on unsigned
    // bits. on_fsanitize_trap_ follows the same pattern.
    c.values->x_sanitize_recover_mask = static_cast<std::int32_t>(parse_sanitizer_list(
        c.arg, c.location, c.option, static_cast<std::uint32_t>(c.values->x_sanitize_recover_mask), c.value, true));
    return true;
}

bool on_fsanitize_trap_(common_option_call& c)
{
    c.values->x_sanitize_trap_mask = static_cast<std::int32_t>(parse_sanitizer_list(
        c.arg, c.location, c.option, static_cast<std::uint32_t>(c.values->x_sanitize_trap_mask), c.value, true));
    return true;
}

bool on_fsanitize_recover(common_option_call& c)
{
    // The two directions are not mirror images. Off clears bits 5 to 25; on sets the same range
    // except bits 8 and 11, which keep whatever state they had. Bits 0 to 4 and 26 to 31 are never
    // touched.
    if (c.value)
        c.values->x_sanitize_recover_mask |= 0x3fff6e0;
    else
        c.values->x_sanitize_recover_mask &= static_cast<std::int32_t>(0xfc00001fu);
    return true;
}

bool on_fsanitize_trap(common_option_call& c)
{
    // Here the masks are exact complements: on sets bits 5 to 25 and off clears the same bits,
    // leaving the others alone.
    if (c.value)
        c.values->x_sanitize_trap_mask |= 0x3ffffe0;
    else
        c.values->x_sanitize_trap_mask &= static_cast<std::int32_t>(0xfc00001fu);
    return true;
}

// Options whose handler stores the value itself.
bool on_stored_here(common_option_call& c)
{
    put(c.values, c.option, c.value);
    return true;
}

bool on_fsched_stalled_insns_(common_option_call& c)
{
    // A zero is stored as -1 and any other value as given, so 0 becomes -1 and 4 stays 4.
    put(c.values, c.option, c.value == 0 ? -1 : c.value);
    return true;
}

bool on_fshow_column(common_option_call& c)
{
    if (c.engine)
        c.engine->show_column = c.value != 0;
    return true;
}

// Turns the three known words into the levels 0, 1 and 2. An unknown word only gives a warning,
// and the level stored earlier remains.
bool on_fstack_check_(common_option_call& c)
{
    if (std::strcmp(c.arg, "no") == 0)
        put(c.values, OPT_fstack_check_, 0);
    else if (std::strcmp(c.arg, "generic") == 0)
        put(c.values, OPT_fstack_check_, 1);
    else if (std::strcmp(c.arg, "specific") == 0)
        put(c.values, OPT_fstack_check_, 2);
    else
        warning_at(c.location, 0, "unknown stack check parameter %qs", c.arg);
    return true;
}

bool on_fstack_usage(common_option_call& c)
{
    put(c.values, c.option, c.value);
    // Overwrites the field that on_Wstack_usage_ also sets, so switching this option off clears
    // information requested by an earlier warning option.
    c.values->x_stack_usage_info = static_cast<std::int32_t>(c.value);
    return true;
}

// Strict overflow is kept as the opposite of wrapping. On gives fwrapv 0 and fwrapv_pointer 0 and
// leaves ftrapv alone; off gives 1 and 1, and must also clear ftrapv, since overflow cannot both
// wrap and trap.
bool on_fstrict_overflow(common_option_call& c)
{
    put(c.values, OPT_fwrapv, !c.value);
    put(c.values, OPT_fwrapv_pointer, !c.value);
    if (!c.value)
        put(c.values, OPT_ftrapv, 0);
    return true;
}

// Together with on_fwrapv this keeps wrapping and trapping from being on at once: enabling one
// clears the other, so the later option wins. Disabling either one changes nothing else, and
// fwrapv_pointer is not touched here.
bool on_ftrapv(common_option_call& c)
{
    if (c.value)
        put(c.values, OPT_fwrapv, 0);
    return true;
}

bool on_fwrapv(common_option_call& c)
{
    if (c.value)
        put(c.values, OPT_ftrapv, 0);
    return true;
}

bool on_ftabstop_(common_option_call& c)
{
    // Only widths from 1 to 100 are taken over. For anything else the engine keeps its current tab
    // stop.
    if (c.engine && c.value >= 1 && c.value <= 100)
        c.engine->tab_stop = static_cast<int>(c.value);
    return true;
}

bool on_ffast_math(common_option_call& c)
{
    apply_fast_math(c.values, c.value);
    return true;
}

bool on_funsafe_math_optimizations(common_option_call& c)
{
    apply_unsafe_math(c.values, c.value);
    return true;
}

bool on_fzero_call_used_regs_(common_option_call& c)
{
    c.values->x_zero_call_used_regs_mode = static_cast<std::int32_t>(parse_call_used_regs(c.arg));
    return true;
}

// -g and -gvamdb.
bool on_g(common_option_call& c)
{
    set_debug_level(DEBUG_FORMAT_NONE, c.arg, c.values, c.was_set, c.location);
    return true;
}

bool on_gbtf(common_option_call& c)
{
    set_debug_level(DEBUG_FORMAT_BTF, c.arg, c.values, c.was_set, c.location);
    // Raises the level to at least 2, and has to follow set_debug_level, which works on the same
    // values. A level of 1 becomes 2, a level of 3 stays.
    if (c.values->x_debug_level <= 1)
        c.values->x_debug_level = 2;
    return true;
}

bool on_gctf(common_option_call& c)
{
    set_debug_level(DEBUG_FORMAT_CTF, c.arg, c.values, c.was_set, c.location);
    // As for BTF, but only when the CTF level is above 0, so that a request for level 0 does not
    // raise the general debug level.
    if (c.values->x_debug_level <= 1 && c.values->x_ctf_level > 0)
        c.values->x_debug_level = 2;
    return true;
}

// Versions 2 to 5 are stored. For any other number the error is reported and the earlier version
// stays, but DWARF debug output is still requested below.
bool on_gdwarf_dash(common_option_call& c)
{
    if (c.value < 2 || c.value > 5)
        error_at(c.location, "dwarf version %wu is not supported", static_cast<unsigned long long>(c.value));
    else
        c.values->x_dwarf_version = static_cast<std::int32_t>(c.value);
    set_debug_level(DEBUG_FORMAT_DWARF, "", c.values, c.was_set, c.location);
    return true;
}

bool on_gdwarf(common_option_call& c)
{
    // A number attached here could mean a version or a debug level, so it is refused with both
    // spellings offered: for "4" the message names -gdwarf-4 and -g4. Nothing is changed in that
    // case.
    if (c.arg && *c.arg) {
        error_at(c.location,
                 "%<-gdwarf%s%> is ambiguous; use %<-gdwarf-%s%> for DWARF version or %<-gdwarf%> %<-g%s%> for "
                 "debug level",
                 c.arg, c.arg, c.arg);
        return true;
    }
    // Without an argument the version in force is passed on, so on_gdwarf_dash checks it and
    // stores the same number back, then sets the debug level.
    c.value = c.values->x_dwarf_version;
    return on_gdwarf_dash(c);
}

bool on_gvms(common_option_call& c)
{
    set_debug_level(DEBUG_FORMAT_VMS, c.arg, c.values, c.was_set, c.location);
    return true;
}

bool on_pedantic_errors(common_option_call& c)
{
    if (c.engine)
        c.engine->pedwarns_are_errors = true;
    // The engine flag above concerns pedantic diagnostics as a whole; this call additionally
    // treats -Wpedantic as an error class, switched by the option's value.
    control_warning_option(OPT_Wpedantic, DIAG_ERROR, nullptr, c.value != 0, c.location, c.language_mask, c.handlers,
                           c.values, c.was_set, c.engine);
    return true;
}

bool on_w(common_option_call& c)
{
    if (c.engine)
        c.engine->suppress_warnings = true;
    return true;
}

// Maps option numbers to handlers. The table is a local static, so it is built on the first call
// and does not depend on the initialization order of other globals. A plain option and its form
// with an argument are separate entries. An option left out has no special action and must pass
// the check in common_handle_option.
const option_action_table<common_option_action>& common_option_actions()
{
    static const option_action_table<common_option_action> table{
        {OPT__help, on_help_or_version},
        {OPT__help_, on_help_or_version},
        {OPT__target_help, on_help_or_version},
        {OPT__version, on_help_or_version},
        {OPT_Wattributes_, on_Wattributes_},
        {OPT_Werror, on_Werror},
        {OPT_Werror_, on_Werror_},
        {OPT_Wfatal_errors, on_Wfatal_errors},
        {OPT_Wstack_usage_, on_Wstack_usage_},
        {OPT_Wstrict_aliasing, on_Wstrict_aliasing},
        {OPT_Wstrict_overflow, on_Wstrict_overflow},
        {OPT_Wsystem_headers, on_Wsystem_headers},
        {OPT_aux_info, on_aux_info},
        {OPT_d, on_d},
        {OPT_falign_functions_, on_falign_functions_},
        {OPT_falign_jumps_, on_falign_jumps_},
        {OPT_falign_labels_, on_falign_labels_},
        {OPT_falign_loops_, on_falign_loops_},
        {OPT_fauto_profile_, on_fauto_profile_},
        {OPT_fauto_profile, on_fauto_profile},
        {OPT_fcallgraph_info, on_fcallgraph_info},
        {OPT_fcallgraph_info_, on_fcallgraph_info_},
        {OPT_fcanon_prefix_map, on_fcanon_prefix_map},
        {OPT_fdiagnostics_color_, on_fdiagnostics_color_},
        {OPT_fdiagnostics_urls_, on_fdiagnostics_urls_},
        {OPT_fdiagnostics_format_, on_fdiagnostics_format_},
        {OPT_fdiagnostics_column_origin_, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_column_unit_, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_escape_format_, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_minimum_margin_width_, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_path_format_, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_show_caret, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_show_cwe, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_show_labels, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_show_line_numbers, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_show_location_, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_show_option, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_show_path_depths, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_show_rules, on_diagnostics_engine_setting},
        {OPT_fdiagnostics_parseable_fixits, on_fdiagnostics_parseable_fixits},
        {OPT_fipa_icf, on_fipa_icf},
        {OPT_finline_limit_, on_finline_limit_},
        {OPT_finstrument_functions_exclude_file_list_, on_finstrument_functions_exclude_file_list_},
        {OPT_finstrument_functions_exclude_function_list_, on_finstrument_functions_exclude_function_list_},
        {OPT_flto, on_flto},
        {OPT_flto_, on_flto_},
        {OPT_fmax_errors_, on_fmax_errors_},
        {OPT_fmessage_length_, on_fmessage_length_},
        {OPT_foffload_abi_, on_foffload_abi_},
        {OPT_fpack_struct_, on_fpack_struct_},
        {OPT_fpatchable_function_entry_, on_fpatchable_function_entry_},
        {OPT_fprofile_generate_, on_fprofile_generate_},
        {OPT_fprofile_generate, on_fprofile_generate},
        {OPT_fprofile_info_section, on_fprofile_info_section},
        {OPT_fprofile_use_, on_fprofile_use_},
        {OPT_fprofile_use, on_fprofile_use},
        {OPT_frandom_seed, on_negative_form_only},
        {OPT_fstack_limit, on_negative_form_only},
        {OPT_freport_bug, on_freport_bug},
        {OPT_fsanitize_, on_fsanitize_},
        {OPT_fsanitize_recover_, on_fsanitize_recover_},
        {OPT_fsanitize_trap_, on_fsanitize_trap_},
        {OPT_fsanitize_recover, on_fsanitize_recover},
        {OPT_fsanitize_trap, on_fsanitize_trap},
        {OPT_fsanitize_address_use_after_scope, on_stored_here},
        {OPT_fsched_stalled_insns_, on_fsched_stalled_insns_},
        {OPT_fsched_stalled_insns_dep_, on_stored_here},
        {OPT_fshow_column, on_fshow_column},
        {OPT_fstack_check_, on_fstack_check_},
        {OPT_fstack_usage, on_fstack_usage},
        {OPT_fstrict_overflow, on_fstrict_overflow},
        {OPT_ftrapv, on_ftrapv},
        {OPT_fwrapv, on_fwrapv},
        {OPT_ftabstop_, on_ftabstop_},
        {OPT_ffast_math, on_ffast_math},
        {OPT_funsafe_math_optimizations, on_funsafe_math_optimizations},
        {OPT_fzero_call_used_regs_, on_fzero_call_used_regs_},
        {OPT_g, on_g},
        {OPT_gvamdb, on_g},
        {OPT_gbtf, on_gbtf},
        {OPT_gctf, on_gctf},
        {OPT_gdwarf, on_gdwarf},
        {OPT_gdwarf_dash, on_gdwarf_dash},
        {OPT_gvms, on_gvms},
        {OPT_pedantic_errors, on_pedantic_errors},
        {OPT_w, on_w},
    };
    return table;
}

}  // namespace

// Takes the first candidate that is neither null nor empty, in the order listed, and the fixed
// name if none qualifies. The result points at the stored string itself, so the caller must not
// free it.
const char* diagnostics_output_base(const option_values* values)
{
    for (const char* base : {values->x_dumpbase, values->x_main_input_basename, program_name})
        if (base != nullptr && base[0] != '\0')
            return base;
    return "tov";
}

// Looks up the option's action, runs it if there is one, and then passes the option to
// common_handle_option_auto. A true result from an action therefore does not end the processing,
// whereas false skips that last step and rejects the option.
bool common_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                          std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                          const option_handler_set* handlers, diagnostic_engine* engine, void (*target_override_hook)())
{
    OPTION_CHECK(decoded->canonical_count <= 2, "common_handle_option");
    std::size_t option = decoded->option_index;
    if (common_option_action action = common_option_actions().find(option)) {
        common_option_call call{values,   was_set,           decoded,       language_mask,
                                location, handlers,          engine,        target_override_hook,
                                option,   decoded->argument, decoded->value};
        if (!action(call))
            return false;
    } else {
        // An option without an action needs a variable in the option table or an entry in
        // handled_without_variable; otherwise the table is inconsistent.
        OPTION_CHECK(option_table[option].variable_offset != option_no_variable || handled_without_variable(option),
                     "common_handle_option");
    }
    // Receives the original decoded option, so a value that a handler rewrote in its own call is
    // not seen here.
    return common_handle_option_auto(values, was_set, decoded, language_mask, kind, location, handlers, engine);
}

bool target_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded, std::uint32_t,
                          diagnostic_kind kind, location_t location, const option_handler_set*,
                          diagnostic_engine* engine, void (*)())
{
    // The target hook below is given neither the engine nor the kind, so only the global engine
    // and the unspecified kind are accepted.
    OPTION_CHECK(engine == global_diagnostic_engine && kind == DIAG_UNSPECIFIED, "target_handle_option");
    // A target without a handler accepts every option; otherwise the hook's own answer decides.
    if (option_target.handle_option == nullptr)
        return true;
    return option_target.handle_option(values, was_set, decoded, location);
}

namespace {

// True means that having neither an action nor a variable is expected for this option. Such an
// option newly added to the table must be listed here too, or the check in common_handle_option
// fails when it is used.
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
