// What each driver option does to the run state and the switch table: one
// function per option, found through a table from option index to function.
#include "driver/driver_option_actions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "driver/driver_options.h"
#include "driver/input_files.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/standard_streams.h"
#include "driver/switch_table.h"
#include "options/common_options.h"
#include "options/decoded_option.h"
#include "options/option_action_table.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"

namespace {

// Calls save for every ","-separated piece of text, empty pieces included.
template <typename Save>
void for_each_comma_piece(const char* text, Save save)
{
    // Pieces are handed over as pointer and length, and are not null-terminated unless they end
    // the text. "a,,b" gives "a", "" and "b", and "a," gives "a" and "", since the loop stops only
    // after a piece that no comma follows.
    for (;;) {
        const char* comma = std::strchr(text, ',');
        std::size_t length = comma != nullptr ? static_cast<std::size_t>(comma - text) : std::strlen(text);
        save(text, length);
        if (comma == nullptr)
            return;
        text = comma + 1;
    }
}

// Pins the time stamp through the environment, which child processes inherit, so compilations
// started at different moments can agree on the date they use.
void set_source_date_epoch()
{
    std::time_t now = std::time(nullptr);
    // std::time returns -1 on failure. That becomes 0 here instead of wrapping round to a huge
    // unsigned number.
    unsigned long long seconds = now < 0 ? 0 : static_cast<unsigned long long>(now);
    char text[32];
    std::snprintf(text, sizeof text, "%llu", seconds);
    // The last argument 0 means "do not overwrite", so a SOURCE_DATE_EPOCH that the user already
    // exported wins over the current time.
    setenv("SOURCE_DATE_EPOCH", text, 0);
}

// Shared tail of both -fcompare-debug forms. The caller must set compare_debug_options first,
// because the state is derived from it here. The replacement text is what the switch table gets,
// so the bare form is stored in its "=" spelling.
void handle_compare_debug(const decoded_option* decoded, const char* replacement)
{
    // The replacement is recorded without arguments, so a decoded option with more than one
    // element would lose text here.
    if (decoded->canonical_count != 1)
        internal_error("%<-fcompare-debug%> with more than one element in %qs", "driver_handle_option");
    const char* options = run_state.compare_debug_options;
    // Non-empty options such as "-gtoggle" give 1, while null or empty ones give -1. Neither value
    // is 0, so load_specs prepares the comparison in both cases; the sign is what tells the two
    // apart.
    run_state.compare_debug_state = options != nullptr && options[0] != '\0' ? 1 : -1;
    record_switch(replacement, 0, nullptr, false, true);
    set_source_date_epoch();
}

// Tests for a whole name in the ":"-separated list. A null list holds no names.
bool offload_target_listed(const char* list, const std::string& name)
{
    if (list == nullptr)
        return false;
    // Colons at both ends let one search match first, middle and last names alike, and stop
    // partial matches: in ":a:bc:" the name "b" is looked up as ":b:" and is not found.
    std::string targets = std::string(":") + list + ":";
    return targets.find(":" + name + ":") != std::string::npos;
}

// Applies the names in a -foffload= argument to the target list from left to right. A null list
// stands for the default and an empty string for no targets, so the two must not be swapped.
void update_offload_list(const char* argument)
{
    // An argument that starts with "-" is all options and names no target, so the list stays as it
    // is.
    if (argument[0] == '-')
        return;
    // Text after the first "=" is options for the named targets. For "x,y=-O2" the names are
    // "x,y".
    const char* equals = std::strchr(argument, '=');
    std::string names = equals != nullptr ? std::string(argument, equals) : std::string(argument);
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = names.find(',', start);
        std::string name = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // "default" drops what earlier names or earlier options put in the list, but the loop goes
        // on, so names after it still count.
        if (name == "default") {
            run_state.offload_targets = nullptr;
        } else if (name == "disable" || !parse_offload_option(name.c_str(), name.size())) {
            // "disable" or a rejected name empties the list and ends the walk, so names further
            // right are not looked at. The error for a rejected name has already been reported by
            // parse_offload_option.
            run_state.offload_targets = strdup_or_exit("");
            return;
        } else if (!offload_target_listed(run_state.offload_targets, name)) {
            const char* old = run_state.offload_targets;
            run_state.offload_targets = old != nullptr && old[0] != '\0'
                                            ? concat_strings(old, ":", name.c_str(), nullptr)
                                            : strdup_or_exit(name.c_str());
        }
        if (comma == std::string::npos)
            return;
        start = comma + 1;
    }
}

// Checks the target names in front of "=" and leaves the target list alone. The result of
// parse_offload_option is dropped because that function reports bad names itself.
void check_offload_options_targets(const char* argument)
{
    if (argument[0] == '-')
        return;
    const char* equals = std::strchr(argument, '=');
    if (equals == nullptr) {
        error_at(UNKNOWN_LOCATION, "%<=%>options missing after %<-foffload-options=%>target");
        return;
    }
    // The temporary string lives until the end of this full statement, so the pieces that point
    // into it stay valid during the walk.
    for_each_comma_piece(std::string(argument, equals).c_str(),
                         [](const char* piece, std::size_t length) { parse_offload_option(piece, length); });
}

// Puts one -B argument into the program, startfile and include search paths, all at the same
// priority.
void add_b_directory(const char* argument)
{
    std::string directory = argument;
    // The slash is added only for an existing directory. "/opt/bin" becomes "/opt/bin/" if it is
    // one, while a plain name prefix such as "/opt/bin/x-" stays as typed, so that "as" can be
    // joined to give "/opt/bin/x-as".
    if (!directory.empty() && directory.back() != '/' && dir_exists(argument, false))
        directory += '/';
    for (search_path* path : {&exec_search_path, &startfile_search_path, &include_search_path})
        insert_prefix(path, directory.c_str(), nullptr, PRIORITY_B_OPTION, 0, 0);
}

[[noreturn]] void print_and_exit(const char* text)
{
    std::printf("%s\n", text);
    exit_after_printing();
}

// Returns handled, so the switch table gets no entry for this option. Verbose is set as well,
// which makes this a superset of what -v does to the run state.
option_outcome on_hash(const decoded_option*)
{
    run_state.verbose = 1;
    ++run_state.verbose_only;
    return option_outcome::handled;
}

option_outcome on_v(const decoded_option*)
{
    run_state.verbose = 1;
    return option_outcome::record;
}

option_outcome on__completion_(const decoded_option* decoded)
{
    run_state.completion_prefix = decoded->argument;
    return option_outcome::record_validated;
}

// Besides setting the driver's own flag, this queues the option for the assembler and the linker.
// The length passed must match the literal, because the save functions copy by length.
option_outcome on__help(const decoded_option*)
{
    run_state.print_help_list = true;
    save_assembler_arg("--help", 6);
    save_linker_arg("--help", 6);
    return option_outcome::record;
}

// Shares subprocess_help_mode with --target-help: this form stores 2 and that one stores 1, so the
// later of the two on the command line decides.
option_outcome on__help_(const decoded_option*)
{
    run_state.subprocess_help_mode = 2;
    return option_outcome::record;
}

option_outcome on__target_help(const decoded_option*)
{
    run_state.subprocess_help_mode = 1;
    save_assembler_arg("--target-help", 13);
    save_linker_arg("--target-help", 13);
    return option_outcome::record;
}

option_outcome on__version(const decoded_option*)
{
    run_state.print_version = true;
    save_assembler_arg("--version", 9);
    save_linker_arg("--version", 9);
    return option_outcome::record;
}

// The separate changed flag records that the root came from the command line, which the pointer
// alone would not show.
option_outcome on__sysroot_(const decoded_option* decoded)
{
    run_state.system_root = decoded->argument;
    run_state.system_root_changed = true;
    return option_outcome::record_validated;
}

option_outcome on_B(const decoded_option* decoded)
{
    add_b_directory(decoded->argument);
    return option_outcome::record_validated;
}

option_outcome on_E(const decoded_option*)
{
    run_state.preprocess_only = true;
    return option_outcome::record;
}

// -L and -F keep their argument joined.
option_outcome on_L_or_F(const decoded_option* decoded)
{
    // Flag and argument become one switch text, so "-L" with "dir" is recorded as "-Ldir" with no
    // separate arguments. The joined text is built here and must outlive this call, hence
    // keep_for_run.
    const char* flag = decoded->option_index == OPT_L ? "-L" : "-F";
    record_switch(keep_for_run(concat_strings(flag, decoded->argument, nullptr)), 0, nullptr, false, true);
    return option_outcome::handled;
}

// "-Wa,-a,-b" queues "-a" and "-b" as two assembler arguments. To pass an argument that contains a
// comma, -Xassembler is the way, as it does not split.
option_outcome on_Wa_(const decoded_option* decoded)
{
    for_each_comma_piece(decoded->argument, save_assembler_arg);
    return option_outcome::handled;
}

option_outcome on_Wp_(const decoded_option* decoded)
{
    for_each_comma_piece(decoded->argument, save_preprocessor_arg);
    return option_outcome::handled;
}

option_outcome on_Wl_(const decoded_option* decoded)
{
    // Linker arguments go into the input list, with "*" in place of a language, rather than into
    // linker_options. That keeps their position among object files and libraries, which matters to
    // a linker. A piece is not null-terminated, so it is copied, and the copy is kept because the
    // list stores just the pointer.
    for_each_comma_piece(decoded->argument, [](const char* piece, std::size_t length) {
        record_input_file(keep_for_run(strndup_or_exit(piece, length)), "*");
    });
    return option_outcome::handled;
}

option_outcome on_Xassembler(const decoded_option* decoded)
{
    save_assembler_arg(decoded->argument, std::strlen(decoded->argument));
    return option_outcome::handled;
}

option_outcome on_Xpreprocessor(const decoded_option* decoded)
{
    save_preprocessor_arg(decoded->argument, std::strlen(decoded->argument));
    return option_outcome::handled;
}

option_outcome on_Xlinker(const decoded_option* decoded)
{
    record_input_file(decoded->argument, "*");
    return option_outcome::handled;
}

// A library is an entry in the input list too, so "a.o -lm b.o" keeps "-lm" between the two files.
option_outcome on_l(const decoded_option* decoded)
{
    record_input_file(keep_for_run(concat_strings("-l", decoded->argument, nullptr)), "*");
    return option_outcome::handled;
}

option_outcome on_o(const decoded_option* decoded)
{
    // The name is kept in the run state for the driver and also recorded as the switch "-o" with
    // one separate argument. Returning handled keeps driver_handle_option from recording it a
    // second time.
    run_state.output_given = true;
    run_state.output_name = decoded->argument;
    const char* argument[] = {decoded->argument};
    record_switch("-o", 1, argument, false, true);
    return option_outcome::handled;
}

option_outcome on_x(const decoded_option* decoded)
{
    if (std::strcmp(decoded->argument, "none") == 0) {
        run_state.current_language = nullptr;
    } else {
        run_state.current_language = decoded->argument;
        // Remembers how many inputs came before this -x. With three inputs recorded so far it
        // stores 3, and if the count is still 3 at the end, no input followed the option.
        run_state.last_language_input_count = static_cast<long>(input_files.count);
    }
    return option_outcome::handled;
}

// Clears the flag that -save-temps= sets, and that option sets it again, so whichever of the two
// comes last on the command line prevails.
option_outcome on_dumpdir(const decoded_option* decoded)
{
    run_state.dump_dir = strdup_or_exit(decoded->argument);
    run_state.save_temps_overrides_dumpdir = false;
    return option_outcome::record;
}

option_outcome on_dumpbase(const decoded_option* decoded)
{
    run_state.dump_base = strdup_or_exit(decoded->argument);
    return option_outcome::record;
}

option_outcome on_dumpbase_ext(const decoded_option* decoded)
{
    run_state.dump_base_ext = strdup_or_exit(decoded->argument);
    return option_outcome::record;
}

option_outcome on_save_temps(const decoded_option*)
{
    // The plain form is the weaker one: it fills in a mode only when none is set, so
    // "-save-temps=obj -save-temps" stays in object mode.
    if (run_state.save_temps_mode == SAVE_TEMPS_NONE)
        run_state.save_temps_mode = SAVE_TEMPS_DUMP;
    return option_outcome::record_validated;
}

// Unlike the plain form, this one replaces a mode that was chosen earlier. "obj" and "object" mean
// the same, and other words are a fatal error.
option_outcome on_save_temps_(const decoded_option* decoded)
{
    const char* arg = decoded->argument;
    if (std::strcmp(arg, "cwd") == 0)
        run_state.save_temps_mode = SAVE_TEMPS_CWD;
    else if (std::strcmp(arg, "obj") == 0 || std::strcmp(arg, "object") == 0)
        run_state.save_temps_mode = SAVE_TEMPS_OBJ;
    else
        fatal_error(UNKNOWN_LOCATION, "%qs is an unknown %<-save-temps%> option", decoded->original_text);
    run_state.save_temps_overrides_dumpdir = true;
    return option_outcome::record;
}

// The names are just collected here in command-line order. load_specs reads the files later, once
// the startfile search path has been filled.
option_outcome on_specs_(const decoded_option* decoded)
{
    run_state.user_specs_files.push_back(decoded->argument);
    return option_outcome::record_validated;
}

option_outcome on_time_(const decoded_option* decoded)
{
    // Append mode keeps what earlier runs wrote to the same file.
    run_state.times_file = std::fopen(decoded->argument, "a");
    return option_outcome::handled;
}

// Ends the process, so no outcome reaches driver_handle_option and nothing is recorded. The same
// holds for the other dump options that print and exit.
[[noreturn]] option_outcome on_dumpspecs(const decoded_option*)
{
    dump_specs();
    exit_after_printing();
}

// -dumpversion and -dumpfullversion.
[[noreturn]] option_outcome on_dumpversion(const decoded_option*) { print_and_exit("13.3.0"); }

[[noreturn]] option_outcome on_dumpmachine(const decoded_option*) { print_and_exit("aarch64-marlow-linux-musl"); }

// Stores a fixed name in the same field as -print-file-name=, so the later of the two options
// decides what is looked up.
option_outcome on_print_libtov_file_name(const decoded_option*)
{
    run_state.print_file_name = "libtov.a";
    return option_outcome::handled;
}

option_outcome on_print_file_name_(const decoded_option* decoded)
{
    run_state.print_file_name = decoded->argument;
    return option_outcome::handled;
}

// Options whose stored value or decoded form serves the other steps; the
// switch table does not keep them.
option_outcome on_not_recorded(const decoded_option*) { return option_outcome::handled; }

// Options the switch table keeps as valid.
option_outcome on_valid_for_specs(const decoded_option*) { return option_outcome::record_validated; }

// The options are set before handle_compare_debug reads them. A non-zero value leads to state 1
// and the switch "-fcompare-debug=-gtoggle"; the negative form leads to state -1 and
// "-fcompare-debug=".
option_outcome on_fcompare_debug(const decoded_option* decoded)
{
    if (decoded->value != 0) {
        run_state.compare_debug_options = "-gtoggle";
        handle_compare_debug(decoded, "-fcompare-debug=-gtoggle");
    } else {
        run_state.compare_debug_options = nullptr;
        handle_compare_debug(decoded, "-fcompare-debug=");
    }
    return option_outcome::handled;
}

option_outcome on_fcompare_debug_(const decoded_option* decoded)
{
    const char* arg = decoded->argument;
    if (arg == nullptr)
        internal_error("%<-fcompare-debug=%> without argument in %qs", "driver_handle_option");
    // The options become spec text of the second run, where a newline would run a command.
    if (std::strchr(arg, '\n') != nullptr)
        fatal_error(UNKNOWN_LOCATION, "the options of %<-fcompare-debug=%> hold a newline: %qs", arg);
    // An empty argument is turned into null, the same value the negative form of the plain option
    // stores, so both end in state -1.
    run_state.compare_debug_options = arg[0] != '\0' ? arg : nullptr;
    handle_compare_debug(decoded, decoded->canonical[0]);
    return option_outcome::handled;
}

option_outcome on_fcompare_debug_second(const decoded_option*)
{
    run_state.compare_debug_second_run = true;
    return option_outcome::record;
}

option_outcome on_fdiagnostics_color_(const decoded_option* decoded)
{
    diagnostic_setup_color(global_diagnostic_engine, static_cast<int>(decoded->value));
    return option_outcome::record;
}

option_outcome on_fdiagnostics_urls_(const decoded_option* decoded)
{
    diagnostic_setup_urls(global_diagnostic_engine, static_cast<int>(decoded->value));
    return option_outcome::record;
}

option_outcome on_fdiagnostics_format_(const decoded_option* decoded)
{
    diagnostic_output_format_init(global_diagnostic_engine, diagnostics_output_base(driver_options),
                                  static_cast<int>(decoded->value));
    return option_outcome::record;
}

// One option with two jobs: it updates the target list, and when it carries options it is also
// recorded under the -foffload-options= name. "-foffload=disable" records no switch, while
// "-foffload=-O2" leaves the list alone and records "-foffload-options=-O2".
option_outcome on_foffload_(const decoded_option* decoded)
{
    const char* arg = decoded->argument;
    update_offload_list(arg);
    if (arg[0] == '-' || std::strchr(arg, '=') != nullptr)
        record_switch(keep_for_run(concat_strings("-foffload-options=", arg, nullptr)), 0, nullptr, false, true);
    return option_outcome::handled;
}

// The argument is checked but not changed, and the switch is recorded even after an error was
// reported.
option_outcome on_foffload_options_(const decoded_option* decoded)
{
    check_offload_options_targets(decoded->argument);
    return option_outcome::record;
}

// The three -fuse-ld= actions write the same field, so the last one given picks the linker suffix.
option_outcome on_fuse_ld_dovrel(const decoded_option*)
{
    run_state.linker_suffix = ".dovrel";
    return option_outcome::record;
}

option_outcome on_fuse_ld_tarnel(const decoded_option*)
{
    run_state.linker_suffix = ".tarnel";
    return option_outcome::record;
}

option_outcome on_fuse_ld_mold(const decoded_option*)
{
    run_state.linker_suffix = ".mold";
    return option_outcome::record;
}

option_outcome on_fwpa(const decoded_option*)
{
    run_state.wpa_mode = "";
    return option_outcome::record;
}

// Maps option indexes to actions, and several indexes may share one function. The table is a
// function-local static, built on the first call and then reused. An option that needs nothing but
// recording can be left out.
const option_action_table<driver_option_action>& driver_option_actions()
{
    static const option_action_table<driver_option_action> table{
        {OPT_hash, on_hash},
        {OPT_v, on_v},
        {OPT__completion_, on__completion_},
        {OPT__help, on__help},
        {OPT__help_, on__help_},
        {OPT__target_help, on__target_help},
        {OPT__version, on__version},
        {OPT__sysroot_, on__sysroot_},
        {OPT__no_sysroot_suffix, on_not_recorded},
        {OPT_B, on_B},
        {OPT_E, on_E},
        {OPT_L, on_L_or_F},
        {OPT_F, on_L_or_F},
        {OPT_Wa_, on_Wa_},
        {OPT_Wp_, on_Wp_},
        {OPT_Wl_, on_Wl_},
        {OPT_Xassembler, on_Xassembler},
        {OPT_Xpreprocessor, on_Xpreprocessor},
        {OPT_Xlinker, on_Xlinker},
        {OPT_l, on_l},
        {OPT_o, on_o},
        {OPT_x, on_x},
        {OPT_dumpdir, on_dumpdir},
        {OPT_dumpbase, on_dumpbase},
        {OPT_dumpbase_ext, on_dumpbase_ext},
        {OPT_save_temps, on_save_temps},
        {OPT_save_temps_, on_save_temps_},
        {OPT_specs_, on_specs_},
        {OPT_time_, on_time_},
        {OPT_dumpspecs, on_dumpspecs},
        {OPT_dumpversion, on_dumpversion},
        {OPT_dumpfullversion, on_dumpversion},
        {OPT_dumpmachine, on_dumpmachine},
        {OPT_print_libtov_file_name, on_print_libtov_file_name},
        {OPT_print_file_name_, on_print_file_name_},
        {OPT_no_canonical_prefixes, on_not_recorded},
        {OPT_pass_exit_codes, on_not_recorded},
        {OPT_print_multi_directory, on_not_recorded},
        {OPT_print_multi_lib, on_not_recorded},
        {OPT_print_multi_os_directory, on_not_recorded},
        {OPT_print_multiarch, on_not_recorded},
        {OPT_print_prog_name_, on_not_recorded},
        {OPT_print_search_dirs, on_not_recorded},
        {OPT_print_sysroot, on_not_recorded},
        {OPT_print_sysroot_headers_suffix, on_not_recorded},
        {OPT_time, on_not_recorded},
        {OPT_wrapper, on_not_recorded},
        {OPT_pie, on_valid_for_specs},
        {OPT_pipe, on_valid_for_specs},
        {OPT_shared_libtov, on_valid_for_specs},
        {OPT_static_libtov, on_valid_for_specs},
        {OPT_static_libvamfortran, on_valid_for_specs},
        {OPT_static_libvamm2, on_valid_for_specs},
        {OPT_static_libphobos, on_valid_for_specs},
        {OPT_static_libquillet, on_valid_for_specs},
        {OPT_static_libkarstxx, on_valid_for_specs},
        {OPT_fcompare_debug, on_fcompare_debug},
        {OPT_fcompare_debug_, on_fcompare_debug_},
        {OPT_fcompare_debug_second, on_fcompare_debug_second},
        {OPT_fdiagnostics_color_, on_fdiagnostics_color_},
        {OPT_fdiagnostics_urls_, on_fdiagnostics_urls_},
        {OPT_fdiagnostics_format_, on_fdiagnostics_format_},
        {OPT_foffload_, on_foffload_},
        {OPT_foffload_options_, on_foffload_options_},
        {OPT_fuse_ld_dovrel, on_fuse_ld_dovrel},
        {OPT_fuse_ld_tarnel, on_fuse_ld_tarnel},
        {OPT_fuse_ld_mold, on_fuse_ld_mold},
        {OPT_fwpa, on_fwpa},
    };
    return table;
}

}  // namespace

// A null result is a normal answer for options without an entry; driver_handle_option then records
// the switch as it is.
driver_option_action find_driver_option_action(std::size_t option_index)
{
    return driver_option_actions().find(option_index);
}
