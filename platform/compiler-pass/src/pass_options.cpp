// The pass's option handler and the classification of the options it does
// not act on itself.

#include "pass_options.h"

#include "prefix_maps.h"

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "options/common_options.h"
#include "options/decoded_option.h"
#include "options/implied_options.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The lookup compares text only; reason tells the reader why the row is there.
struct dropped_option {
    const char* text;
    const char* reason;
};

// DROPPED_OPTIMIZATIONS expands to nothing, so its entries add no rows here. Options flagged as
// optimizations are let through by the flag test in classify_other_option.
constexpr dropped_option dropped_options[] = {
#define DROPPED(text, reason) {text, reason},
#define DROPPED_OPTIMIZATIONS(reason)
#include "dropped_options.def"
#undef DROPPED
#undef DROPPED_OPTIMIZATIONS
};

constexpr const char* forwarded_options[] = {
#define FORWARDED(text) text,
#include "code_generation_options.def"
#undef FORWARDED
};

// The -W names the preprocessor engine acts on as well.
constexpr const char* engine_warnings[] = {
    "undef",        "unused-macros", "traditional",          "trigraphs", "comment",
    "endif-labels", "date-time",     "expansion-to-defined", "long-long",
};

// The three values set_standard copies into the settings together, found by option index.
struct standard_row {
    std::size_t option;
    cpp_language language;
    const char* clang_spelling;
    bool strict_iso;  // no extensions that conflict with the standard
};

// ISO rows are strict, the others are not. The row of OPT_std_vam17 equals the defaults in
// pass_settings, so C without a standard option behaves as if that one had been given.
constexpr standard_row standard_rows[] = {
    {OPT_std_c90, LANG_ISO_C89, "-std=c89", true},
    {OPT_std_iso9899_199409, LANG_ISO_C94, "-std=iso9899:199409", true},
    {OPT_std_c99, LANG_ISO_C99, "-std=c99", true},
    {OPT_std_c11, LANG_ISO_C11, "-std=c11", true},
    {OPT_std_c17, LANG_ISO_C17, "-std=c17", true},
    {OPT_std_c2x, LANG_ISO_C2X, "-std=c2x", true},
    {OPT_std_vam90, LANG_VAM_C89, "-std=gnu89", false},
    {OPT_std_vam99, LANG_VAM_C99, "-std=gnu99", false},
    {OPT_std_vam11, LANG_VAM_C11, "-std=gnu11", false},
    {OPT_std_vam17, LANG_VAM_C17, "-std=gnu17", false},
    {OPT_std_vam2x, LANG_VAM_C2X, "-std=gnu2x", false},
    {OPT_std_cxx98, LANG_ISO_CXX98, "-std=c++98", true},
    {OPT_std_cxx11, LANG_ISO_CXX11, "-std=c++11", true},
    {OPT_std_cxx14, LANG_ISO_CXX14, "-std=c++14", true},
    {OPT_std_cxx17, LANG_ISO_CXX17, "-std=c++17", true},
    {OPT_std_cxx20, LANG_ISO_CXX20, "-std=c++20", true},
    {OPT_std_cxx23, LANG_ISO_CXX23, "-std=c++2b", true},
    {OPT_std_vamxx98, LANG_VAM_CXX98, "-std=gnu++98", false},
    {OPT_std_vamxx11, LANG_VAM_CXX11, "-std=gnu++11", false},
    {OPT_std_vamxx14, LANG_VAM_CXX14, "-std=gnu++14", false},
    {OPT_std_vamxx17, LANG_VAM_CXX17, "-std=gnu++17", false},
    {OPT_std_vamxx20, LANG_VAM_CXX20, "-std=gnu++20", false},
    {OPT_std_vamxx23, LANG_VAM_CXX23, "-std=gnu++2b", false},
};

// The option handlers have no parameter for the settings, so they reach them here. It is set only
// while decode_pass_command_line runs, which allows one decoding at a time.
pass_settings* active = nullptr;

// substr stops at the end of the text, so a text shorter than the prefix compares unequal instead
// of throwing.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Compares the whole table text, so a row does not cover longer options that begin the same way.
bool is_dropped(const char* text)
{
    return std::any_of(std::begin(dropped_options), std::end(dropped_options),
                       [&](const dropped_option& row) { return std::strcmp(row.text, text) == 0; });
}

bool is_forwarded(const char* text)
{
    return std::any_of(std::begin(forwarded_options), std::end(forwarded_options),
                       [&](const char* row) { return std::strcmp(row, text) == 0; });
}

// Options of the diagnostics and of the engine's limits: the common handler
// and the preprocessor set-up act on them.
bool acted_on_elsewhere(std::string_view text)
{
    return starts_with(text, "-fdiagnostics-") || text == "-fmessage-length=" || text == "-fmax-errors=" ||
           text == "-ftabstop=" || text == "-fmax-include-depth=" || text == "-fshow-column";
}

// Passes on the canonical words, not the typed ones; an option with a separate argument adds more
// than one entry, and their order must stay.
void forward(const decoded_option* decoded)
{
    for (std::uint64_t i = 0; i < decoded->canonical_count; ++i)
        active->code_generation.emplace_back(decoded->canonical[i]);
}

void note_engine_warning(const char* text, std::int64_t value)
{
    // Skips "-W", so the caller must have checked that the text starts with it.
    const char* name = text + 2;
    for (const char* known : engine_warnings) {
        // The negative form is kept as well: value 0 for "undef" stores "no-undef", so a later
        // option can undo an earlier one.
        if (std::strcmp(known, name) == 0)
            active->warnings.push_back(value ? std::string(name) : "no-" + std::string(name));
    }
}

void note_optimization(const decoded_option* decoded)
{
    code_generation_state& state = active->state;
    // Each -O option overwrites the one before, so the last one on the command line is handed on.
    active->optimization = decoded->canonical[0];
    // Cleared first, so that -Os followed by -O2 does not stay optimized for size.
    state.optimize_size = false;
    switch (decoded->option_index) {
    case OPT_O: {
        const char* level = decoded->argument;
        // A bare -O means level 1, and "3" gives 3. The letters "s" and "z" give 0 here, so the
        // test below has to come after this line.
        state.optimize = level == nullptr || *level == '\0' ? 1 : std::atoi(level);
        if (level != nullptr && (std::strcmp(level, "s") == 0 || std::strcmp(level, "z") == 0)) {
            state.optimize = 2;
            state.optimize_size = true;
        }
        break;
    }
    case OPT_Os:
    case OPT_Oz:
        // Size optimization counts as level 2 plus the size flag, the same result as the letters
        // under OPT_O.
        state.optimize = 2;
        state.optimize_size = true;
        break;
    case OPT_Ofast:
        state.optimize = 3;
        state.fast_math = state.finite_math = true;
        state.math_errno = false;
        break;
    case OPT_Og:
        state.optimize = 1;
        break;
    }
}

// Options the predefined macros follow.
void note_code_generation_state(const decoded_option* decoded)
{
    code_generation_state& state = active->state;
    const bool on = decoded->value != 0;
    switch (decoded->option_index) {
    case OPT_fpic:
    case OPT_fPIC:
        // -fPIC gives 2, -fpic gives 1 and the negative form 0. Clearing pie makes the later of
        // the pic and pie options win.
        state.pic = on ? (decoded->option_index == OPT_fPIC ? 2 : 1) : 0;
        state.pie = 0;
        break;
    case OPT_fpie:
    case OPT_fPIE:
        // Code for a position-independent executable is position-independent too, so both levels
        // move together: -fPIE sets both to 2, -fno-pie sets both to 0.
        state.pie = state.pic = on ? (decoded->option_index == OPT_fPIE ? 2 : 1) : 0;
        break;
    case OPT_ffast_math:
        state.fast_math = state.finite_math = on;
        state.math_errno = false;  // -fno-fast-math restores the target's default, no errno
        break;
    case OPT_ffinite_math_only:
        state.finite_math = on;
        break;
    case OPT_fmath_errno:
        state.math_errno = on;
        break;
    case OPT_fsigned_char:
        state.signed_char = true;
        break;
    case OPT_funsigned_char:
        state.signed_char = false;
        break;
    case OPT_fexceptions:
        state.exceptions = on;
        break;
    case OPT_fstack_protector:
    case OPT_fstack_protector_all:
    case OPT_fstack_protector_strong:
    case OPT_fstack_protector_explicit: {
        const std::size_t index = decoded->option_index;
        // The numbers are those listed at code_generation_state::stack_protector; keep the two in
        // step.
        const int level = index == OPT_fstack_protector          ? 1
                          : index == OPT_fstack_protector_all    ? 2
                          : index == OPT_fstack_protector_strong ? 3
                                                                 : 4;
        // The negative form of any of the four turns the protector off, whichever level was set
        // before.
        state.stack_protector = on ? level : 0;
        break;
    }
    }
}

// An option the pass does not act on: handed to the code generator, dropped,
// or refused.
void classify_other_option(const decoded_option* decoded)
{
    const option_record& row = option_table[decoded->option_index];
    const std::string_view text = row.text;
    // Runs before the option is sorted, so the state is noted whether the option is then handed on
    // or dropped.
    note_code_generation_state(decoded);
    // -Wa, -Wl, and -Wp, carry arguments for the assembler, the linker and the preprocessor; they
    // are no warnings and go on to the tests below.
    if ((starts_with(text, "-W") && !starts_with(text, "-Wa,") && !starts_with(text, "-Wl,") &&
         !starts_with(text, "-Wp,")) ||
        text == "-w" || text == "-pedantic" || text == "-pedantic-errors" || is_forwarded(row.text)) {
        // -w and the -pedantic options also reach this branch but have no "-W" name to note.
        if (starts_with(text, "-W"))
            note_engine_warning(row.text, decoded->value);
        forward(decoded);
        return;
    }
    if (is_dropped(row.text) || acted_on_elsewhere(text) || starts_with(text, "-O"))
        return;
    // Optimization options and parameters that are not on the forwarded list are accepted without
    // effect on the code generator's command line.
    if (row.flags & (OPTF_OPTIMIZATION | OPTF_PARAMS))
        return;
    // Shows the option as the user typed it, which may differ from the table's text.
    error_at(UNKNOWN_LOCATION, "%qs is not supported by this compiler pass", decoded->original_text);
}

// Changes nothing and returns false when the option names no standard, so pass_handle_option can
// use the call as its test. A later standard replaces an earlier one in all three settings.
bool set_standard(std::size_t option)
{
    for (const standard_row& row : standard_rows) {
        if (row.option != option)
            continue;
        active->language = row.language;
        active->clang_standard = row.clang_spelling;
        active->strict_iso = row.strict_iso;
        return true;
    }
    return false;
}

// Without -iprefix the prefix is the directory of the code generator's own
// headers.
std::string with_prefix(const char* directory)
{
    // The two parts are joined without a separator, so a prefix has to bring its own slash:
    // "/opt/x/" and "include" give "/opt/x/include". The prefix is read at once, so -iprefix
    // affects only the -iwithprefix options after it.
    const std::string& prefix = active->directories.prefix;
    return (prefix.empty() ? std::string(TOV_CLANG_RESOURCE_INCLUDE "/") : prefix) + directory;
}

// The options a language option implies (-Wall implies -Wunused for C),
// handed on like the others.
void apply_language_implications(option_values* values, option_values* was_set, const decoded_option* decoded,
                                 std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                                 const option_handler_set* handlers, diagnostic_engine* engine)
{
    // The handlers are passed along so that an implied option can come back through
    // pass_handle_option and be sorted like a typed one.
    if (active->cxx)
        implied_options_Cxx(values, was_set, decoded, language_mask, kind, location, handlers, engine);
    else
        implied_options_C(values, was_set, decoded, language_mask, kind, location, handlers, engine);
}

// Returns true on every path; an option that is refused is reported through error_at instead.
// Cases that return from the switch skip both the classification and the implied options.
bool pass_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                        std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                        const option_handler_set* handlers, diagnostic_engine* engine, void (*)())
{
    pass_settings& s = *active;
    const char* arg = decoded->argument;
    const bool on = decoded->value != 0;
    switch (decoded->option_index) {
    case OPT_E:
        s.mode = pass_mode::preprocess_only;
        return true;
    case OPT_fpreprocessed:
        // -E wins in either order: given earlier, it blocks this change; given later, it
        // overwrites the mode.
        if (s.mode != pass_mode::preprocess_only && on)
            s.mode = pass_mode::preprocessed_input;
        return true;
    case OPT_lang_asm:
        s.assembler = true;
        return true;
    case OPT_o:
        s.output = arg;
        return true;
    case OPT_D:
        // Definitions, undefinitions and assertions share one list because their order matters:
        // -DX=1 -UX must leave X undefined.
        s.macros.push_back({macro_action::define, arg});
        return true;
    case OPT_U:
        s.macros.push_back({macro_action::undefine, arg});
        return true;
    case OPT_A:
        // A leading dash withdraws an assertion: "-machine=x" is stored as unassert of
        // "machine=x".
        if (arg[0] == '-')
            s.macros.push_back({macro_action::unassert, arg + 1});
        else
            s.macros.push_back({macro_action::assert, arg});
        return true;
    case OPT_I:
        if (std::strcmp(arg, "-") == 0) {
            // -I-: the directories given so far serve quoted includes only.
            include_directories& dirs = s.directories;
            // The directories go behind those already in the quote list, and must be copied before
            // the clear: -Ia -I- -Ib leaves a for quoted includes only and b in the bracket list.
            dirs.quote.insert(dirs.quote.end(), dirs.bracket.begin(), dirs.bracket.end());
            dirs.bracket.clear();
            dirs.quote_skips_source_dir = true;
        } else {
            s.directories.bracket.emplace_back(arg);
        }
        return true;
    case OPT_iquote:
        s.directories.quote.emplace_back(arg);
        return true;
    case OPT_isystem:
        s.directories.system.emplace_back(arg);
        return true;
    case OPT_idirafter:
        s.directories.after.emplace_back(arg);
        return true;
    case OPT_iprefix:
        s.directories.prefix = arg;
        return true;
    case OPT_iwithprefix:
        s.directories.after.push_back(with_prefix(arg));
        return true;
    case OPT_iwithprefixbefore:
        s.directories.bracket.push_back(with_prefix(arg));
        return true;
    case OPT_nostdinc:
        s.directories.no_standard = true;
        return true;
    case OPT_include:
        s.includes.emplace_back(arg);
        return true;
    case OPT_imacros:
        s.imacros.emplace_back(arg);
        return true;
    case OPT_M:
    case OPT_MM:
        // 2 lists all headers, 1 leaves out the system headers.
        s.deps_style = decoded->option_index == OPT_M ? 2 : 1;
        s.deps_instead_of_output = true;
        return true;
    case OPT_MD:
    case OPT_MMD:
        s.deps_style = decoded->option_index == OPT_MD ? 2 : 1;
        // Shares its field with -MF, so the later of the two names the file.
        s.deps_file = arg;
        return true;
    case OPT_MF:
        s.deps_file = arg;
        return true;
    case OPT_MT:
        s.deps_targets.push_back({arg, false});
        return true;
    case OPT_MQ:
        s.deps_targets.push_back({arg, true});
        return true;
    case OPT_d:
        // Letters add up over several options: -dM -dD gives "MD", in which dumps() finds either
        // letter.
        s.dump_letters += arg;
        return true;
    case OPT_fdollars_in_identifiers:
        // Notes only that the option was given, in either form; the choice itself is not stored in
        // the settings.
        s.dollars_given = true;
        return true;
    case OPT_traditional:
        s.traditional = true;
        return true;
    case OPT_fextended_identifiers:
        s.extended_identifiers = on;
        return true;
    case OPT_ftrack_macro_expansion:
        // The plain form means level 2, the negative form 0; the form with a number sets the level
        // directly.
        s.track_expansion = on ? 2 : 0;
        return true;
    case OPT_ftrack_macro_expansion_:
        s.track_expansion = static_cast<int>(decoded->value);
        return true;
    case OPT_fmacro_prefix_map_:
    case OPT_ffile_prefix_map_:
        // A bad mapping is reported and goes no further. Of the two options, only the file one is
        // handed on.
        if (!add_macro_prefix_map(arg))
            error_at(UNKNOWN_LOCATION, "invalid argument %qs to %qs", arg, decoded->canonical[0]);
        else if (decoded->option_index == OPT_ffile_prefix_map_)
            forward(decoded);  // the debugging information's names too
        return true;
    case OPT_mabi_:
        // lp64 is the only value accepted, so there is nothing to store or hand on.
        if (std::strcmp(arg, "lp64") != 0)
            error_at(UNKNOWN_LOCATION, "%qs is not supported by this compiler pass", decoded->original_text);
        return true;
    case OPT_fexec_charset_:
        s.exec_charset = arg;
        return true;
    case OPT_fwide_exec_charset_:
        s.wide_exec_charset = arg;
        return true;
    case OPT_finput_charset_:
        s.input_charset = arg;
        return true;
    case OPT_fdump_final_insns_:
        // A std::string must not be assigned a null pointer, so a missing argument is stored as an
        // empty name.
        s.final_insns_dump = arg != nullptr ? arg : "";
        return true;
    case OPT_gtoggle:
        s.debug_toggle = true;
        return true;
    case OPT_version:
        s.show_version = true;
        return true;
    case OPT_p:
        s.code_generation.emplace_back("-pg");
        return true;  // calls to the profiling counter
    case OPT__version:
        s.version_request = true;
        return true;
    case OPT__help:
    case OPT__help_:
    case OPT__target_help:
        // The canonical spelling is kept so that the kinds of help can be told apart later.
        s.help_requests.emplace_back(decoded->canonical[0]);
        return true;
    case OPT_ansi:
        // Depends on the language, which decode_pass_command_line sets before the first option is
        // read. Like any standard option, it replaces an earlier one.
        set_standard(s.cxx ? OPT_std_cxx98 : OPT_std_c90);
        return true;
    // Kept in the option values and read by the preprocessor set-up, or
    // acted on by the common handler.
    case OPT_MP:
    // Listed so that they return here and are not refused as unsupported by classify_other_option.
    case OPT_MG:
    case OPT_C:
    case OPT_CC:
    case OPT_P:
    case OPT_H:
    case OPT_undef:
    case OPT_trigraphs:
    case OPT_traditional_cpp:
    case OPT_fdirectives_only:
    case OPT_remap:
    case OPT_v:
    case OPT_g:
    case OPT_gvamdb:
    case OPT_gdwarf:
    case OPT_gdwarf_dash:
        return true;
    case OPT_O:
    case OPT_Ofast:
    case OPT_Og:
    case OPT_Os:
    case OPT_Oz:
        note_optimization(decoded);
        return true;
    default:
        break;
    }
    // Tried before the classification, so the typed standard option is not handed on;
    // clang_standard holds the spelling for the code generator.
    if (set_standard(decoded->option_index))
        return true;
    classify_other_option(decoded);
    // Comes after the classification, so the option itself stands before those it implies on the
    // code generator's command line.
    apply_language_implications(values, was_set, decoded, language_mask, kind, location, handlers, engine);
    return true;
}

// An unknown -Wno- option turns off a warning this pass does not know: the
// code generator may know it, and a note names it when anything is reported.
bool report_unknown(const decoded_option* decoded)
{
    // Uses the argument when the original text is null; with neither, the option counts as
    // unknown.
    const char* text = decoded->original_text ? decoded->original_text : decoded->argument;
    if (!text || !starts_with(text, "-Wno-"))
        return true;
    active->unknown_negative_warnings.emplace_back(text);
    // Handed on as typed, because an unknown option has no table row to take a canonical form
    // from.
    active->code_generation.emplace_back(text);
    return false;
}

// Options of the driver or of other languages: those the code generator
// takes or the pass drops are classified like the others.
void report_wrong_language(const decoded_option* decoded, std::uint32_t) { classify_other_option(decoded); }

// Common options are in the masks of both handlers. Therefore pass_handle_option must accept
// without an error those that common_handle_option acts on; acted_on_elsewhere names such options.
const option_handler_set pass_handlers = {
    report_unknown,
    report_wrong_language,
    nullptr,
    2,
    {{pass_handle_option, OPTF_LANGUAGE_MASK | OPTF_COMMON | OPTF_DRIVER | OPTF_TARGET},
     {common_handle_option, OPTF_COMMON},
     {nullptr, 0}},
};

// The diagnostics' output format names its file after the dump base, which
// may come later on the command line: formats are applied last.
bool is_output_format(const decoded_option& decoded) { return decoded.option_index == OPT_fdiagnostics_format_; }

// The logs go where the driver's -dumpdir puts the dump base (-o sub/x.o:
// in sub/).
void prefix_dump_directory(option_values* values)
{
    // The flag keeps a second output format from adding the directory again. Without a dump base
    // or directory nothing is marked as done.
    if (values->x_dumpbase_adjusted || !values->x_dumpbase || !values->x_dumpdir)
        return;
    // Joined without a separator: "sub/" and "x" give "sub/x". A base that already has a slash,
    // such as "a/x", is left alone.
    if (!std::strchr(values->x_dumpbase, '/'))
        values->x_dumpbase = option_concat(values->x_dumpdir, values->x_dumpbase, nullptr);
    values->x_dumpbase_adjusted = 1;
}

}  // namespace

std::uint32_t pass_language_mask(const char* name)
{
    // Needs the exact name without a directory; a name with a suffix selects C.
    const std::uint32_t language = std::strcmp(name, "vorncxx") == 0 ? OPTF_LANGUAGE_CXX : OPTF_LANGUAGE_C;
    return language | OPTF_COMMON | OPTF_TARGET;
}

void decode_pass_command_line(int argc, char** argv, std::uint32_t language_mask, pass_settings& settings,
                              option_values* values, option_values* was_set)
{
    // Must come before set_standard and the handlers, which all write through this pointer.
    active = &settings;
    settings.cxx = (language_mask & OPTF_LANGUAGE_CXX) != 0;
    // Set before any option is read, so a standard on the command line replaces it. C keeps the
    // defaults of pass_settings.
    if (settings.cxx)
        set_standard(OPT_std_vamxx17);
    decoded_option* decoded = nullptr;
    std::size_t count = 0;
    decode_cmdline_options(static_cast<std::size_t>(argc), argv, language_mask, &decoded, &count);
    // The partition has to be stable, because for many options the last one wins and macro and
    // directory lists follow the command line. Only the output formats move, behind everything
    // else.
    std::stable_partition(decoded, decoded + count, [](const decoded_option& d) { return !is_output_format(d); });
    for (std::size_t i = 0; i < count; ++i) {
        const decoded_option& option = decoded[i];
        // The entry for argv[0] is no option.
        if (option.option_index == option_index_program_name)
            continue;
        if (option.option_index == option_index_input_file) {
            // Reports the extra file and carries on; the later name replaces the earlier one.
            if (!settings.input.empty())
                error_at(UNKNOWN_LOCATION, "too many input files: %qs", option.argument);
            settings.input = option.argument;
            // The option values keep this pointer after the decoded array is freed, so the
            // argument's text must outlive the array.
            values->x_main_input_basename = option.argument;
            continue;
        }
        // The formats stand last, so the dump base and directory have their final values by now.
        if (is_output_format(option))
            prefix_dump_directory(values);
        read_cmdline_option(values, was_set, &option, UNKNOWN_LOCATION, language_mask, &pass_handlers,
                            global_diagnostic_engine);
    }
    // Frees the array only, not the strings its entries point to.
    std::free(decoded);
    // The settings belong to the caller, so no pointer to them is kept after the call.
    active = nullptr;
}
