// Command-line processing: environment, relocation, the first search
// directories, option dispatch and the checks after it.
#include "driver/process_command.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "driver/aux_output_naming.h"
#include "driver/driver_config.h"
#include "driver/driver_options.h"
#include "driver/env_manager.h"
#include "driver/input_files.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/switch_table.h"
#include "options/decoded_option.h"
#include "options/option_pruning.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"
#include "support/filenames.h"
#include "support/relocation.h"

namespace {

using relocation_function = char* (*)(const char*, const char*, const char*);

// Compared by option, so that a long spelling ("--compile" for "-c") counts too.
bool any_option_is(const decoded_option* options, std::size_t count, std::initializer_list<std::size_t> indices)
{
    // Starts at 1 because entry 0 holds the program name.
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t index : indices)
            if (options[i].option_index == index)
                return true;
    return false;
}

// Adds each ":"-separated directory of value ("./" for an empty one).
void add_path_list(const char* value, std::initializer_list<search_path*> paths, int os_multilib)
{
    if (value == nullptr)
        return;
    const char* piece = value;
    for (;;) {
        const char* colon = std::strchr(piece, ':');
        std::string directory = colon != nullptr ? std::string(piece, colon) : std::string(piece);
        // "/opt/bin::lib/" gives "/opt/bin/", "./" and "lib/". An empty value still adds one "./",
        // while a null value adds nothing.
        if (directory.empty())
            directory = "./";
        else if (directory.back() != '/')
            directory += '/';
        for (search_path* path : paths)
            insert_prefix(path, directory.c_str(), nullptr, PRIORITY_LAST, 0, os_multilib);
        if (colon == nullptr)
            return;
        piece = colon + 1;
    }
}

void find_exec_prefixes(const char* argv0, relocation_function relocate)
{
    // The configured directory is stored first, so a failed relocation leaves a usable value.
    run_state.tov_libexec_prefix = strdup_or_exit(driver_config::standard_libexec_prefix);
    if (run_state.tov_exec_prefix != nullptr) {
        // relocate works from the path of a program, so a file name is added to the directory to
        // give it that shape. argv0 is not consulted when the prefix came from the environment.
        char* from = concat_strings(run_state.tov_exec_prefix.get(), "tov", nullptr);
        char* relocated = relocate(from, driver_config::standard_exec_prefix, driver_config::standard_libexec_prefix);
        std::free(from);
        if (relocated != nullptr) {
            run_state.tov_libexec_prefix = relocated;
        }
        return;
    }
    run_state.tov_exec_prefix =
        relocate(argv0, driver_config::standard_bin_prefix, driver_config::standard_exec_prefix);
    char* libexec = relocate(argv0, driver_config::standard_bin_prefix, driver_config::standard_libexec_prefix);
    if (libexec != nullptr) {
        run_state.tov_libexec_prefix = libexec;
    }
    // Exports a prefix found through argv0, so that programs started with this environment see the
    // same one. The other branch returned earlier because its value came from that variable.
    if (run_state.tov_exec_prefix != nullptr)
        driver_env.xput(keep_for_run(concat_strings("TOV_EXEC_PREFIX=", run_state.tov_exec_prefix.get(), nullptr)));
}

void set_prefix_from_exec_prefix()
{
    const char* prefix = run_state.tov_exec_prefix;
    std::size_t length = std::strlen(prefix);
    // "/opt/tov/lib/tov/" has 17 characters and is cut to 8, giving "/opt/tov". The strict
    // comparison keeps a prefix that is exactly "/lib/tov/" from being cut to nothing. The caller
    // must have checked that the prefix is not null.
    if (length > 9 && std::strcmp(prefix + length - 9, "/lib/tov/") == 0)
        length -= 9;
    set_standard_prefix(prefix, length);
    insert_prefix(&exec_search_path, run_state.tov_libexec_prefix, "TOV", PRIORITY_LAST, 0, 0);
    insert_prefix(&startfile_search_path, run_state.tov_exec_prefix, "TOV", PRIORITY_LAST, 0, 0);
}

void check_output_name()
{
    if (!run_state.output_given)
        return;
    const char* output = run_state.output_name;
    // "-" and "/dev/null" may be both input and output, so they skip the comparison.
    if (std::strcmp(output, "-") != 0 && std::strcmp(output, "/dev/null") != 0) {
        for (std::size_t i = 0; i < input_files.count; ++i) {
            const char* language = input_files.entries[i].language;
            // Entries whose language starts with "*" take no part in the comparison.
            if (language != nullptr && language[0] == '*')
                continue;
            if (same_canonical_filename(input_files.entries[i].name, output))
                fatal_error(UNKNOWN_LOCATION, "input file %qs is the same as output file", output);
        }
    }
    if (output[0] == '\0')
        fatal_error(UNKNOWN_LOCATION, "output filename may not be empty");
}

void settle_compare_debug()
{
    // The environment is consulted only while the state is 0. "-O1" gives state 2 with that text
    // as the options, "1" gives state 3 with "-gtoggle", and "0", an empty value or an unset
    // variable changes nothing. A negative state becomes 0 without a look at the variable, so it
    // overrides the environment.
    if (run_state.compare_debug_state == 0) {
        const char* value = driver_env.getenv("TOV_COMPARE_DEBUG");
        if (value != nullptr && value[0] == '-') {
            run_state.compare_debug_state = 2;
            run_state.compare_debug_options = value;
        } else if (value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0) {
            run_state.compare_debug_state = 3;
            run_state.compare_debug_options = "-gtoggle";
        }
    } else if (run_state.compare_debug_state < 0) {
        run_state.compare_debug_state = 0;
    }
}

void add_configured_directories()
{
    // With a known exec prefix, set_prefix_from_exec_prefix has already added the relocated
    // directories, and the configured ones are left out.
    if (run_state.tov_exec_prefix != nullptr)
        return;
    insert_prefix(&exec_search_path, driver_config::standard_libexec_prefix, "TOV", PRIORITY_LAST, 1, 0);
    insert_prefix(&exec_search_path, driver_config::standard_libexec_prefix, "MORVANE", PRIORITY_LAST, 2, 0);
    insert_prefix(&exec_search_path, driver_config::standard_exec_prefix, "MORVANE", PRIORITY_LAST, 2, 0);
    insert_prefix(&startfile_search_path, driver_config::standard_exec_prefix, "MORVANE", PRIORITY_LAST, 1, 0);
}

void add_tool_directory()
{
    std::string tooldir =
        run_state.tov_exec_prefix != nullptr ? run_state.tov_exec_prefix : driver_config::standard_exec_prefix;
    // Nothing is put between the exec prefix and the target name, so the prefix must end in "/".
    // With "/opt/lib/tov/", target "T", version "1.2" and a base prefix of "../../../../", the
    // result is "/opt/lib/tov/T/1.2/../../../../T/", which leads to "/opt/T/". The version spec
    // must be set before this runs.
    tooldir += std::string(driver_config::target_name) + "/" + spec_text(SPEC_VERSION) + "/" +
               driver_config::tooldir_base_prefix + driver_config::target_name + "/";
    insert_prefix(&exec_search_path, (tooldir + "bin/").c_str(), "MORVANE", PRIORITY_LAST, 0, 0);
    insert_prefix(&startfile_search_path, (tooldir + "lib/").c_str(), "MORVANE", PRIORITY_LAST, 0, 1);
}

void decide_undefined_env_allowed(std::size_t count)
{
    // Entry 0 is the program, so it is not counted as an option. "-v" alone is allowed, and so are
    // help and version, alone or together: two options, two flags. "-v --help" is not, with two
    // options against one flag.
    std::size_t options = count - 1;
    std::size_t help_flags = (run_state.print_help_list ? 1 : 0) + (run_state.print_version ? 1 : 0);
    run_state.undefined_env_allowed = (run_state.verbose && options == 1) || options == help_flags;
}

}  // namespace

void language_driver_hook(decoded_option** options, std::size_t* count, std::size_t* /*added_library_count*/)
{
    // Only noted here, because a static option later on the line must still be able to cancel the
    // addition.
    bool marked = false;
    for (std::size_t i = 1; i < *count; ++i) {
        const decoded_option& option = (*options)[i];
        if (option.option_index == OPT_static || option.option_index == OPT_static_libtov)
            return;
        if (option.option_index != option_index_input_file)
            continue;
        std::size_t length = std::strlen(option.argument);
        // Both tests ask for at least one character before the suffix, so a file named just ".m"
        // or ".mi" does not count.
        if ((length >= 3 && std::strcmp(option.argument + length - 2, ".m") == 0) ||
            (length > 3 && std::strcmp(option.argument + length - 3, ".mi") == 0))
            marked = true;
    }
    if (!marked)
        return;
    // The array is replaced by a heap copy with one more slot, and the old one is freed. Callers
    // must read *options again afterwards and keep no pointer to an old element.
    auto* grown = static_cast<decoded_option*>(malloc_or_exit((*count + 1) * sizeof(decoded_option)));
    std::memcpy(grown, *options, *count * sizeof(decoded_option));
    generate_option(OPT_shared_libtov, nullptr, 1, OPTF_DRIVER, &grown[*count]);
    std::free(*options);
    *options = grown;
    ++*count;
}

int language_pre_link_hook() { return 0; }

void process_command(std::size_t* count, decoded_option** options)
{
    // Cleared first, so that a value from an earlier run cannot survive when the variable is
    // unset.
    run_state.tov_exec_prefix = nullptr;
    if (const char* value = driver_env.getenv("TOV_EXEC_PREFIX"))
        run_state.tov_exec_prefix = strdup_or_exit(value);
    input_files.count = 0;
    current_switches->count = 0;
    run_state.added_library_count = 0;

    std::string version = driver_config::version;
    // Keeps the text before the first space, so "1.2.3 extra" becomes "1.2.3". Without a space,
    // find returns npos and substr takes the whole string.
    set_static_spec(&spec_text(SPEC_VERSION), strdup_or_exit(version.substr(0, version.find(' ')).c_str()), true);

    // Looked up ahead of the normal option loop, because the prefixes must be known before the
    // search paths are filled.
    relocation_function relocate =
        any_option_is(*options, *count, {OPT_no_canonical_prefixes}) ? relocate_prefix_no_links : relocate_prefix;
    const char* argv0 = (*options)[0].argument != nullptr ? (*options)[0].argument : (*options)[0].original_text;
    find_exec_prefixes(argv0, relocate);

    // May replace the array and raise the count, so the scans below go through *options and
    // *count.
    language_driver_hook(options, count, &run_state.added_library_count);

    if (run_state.tov_exec_prefix != nullptr)
        set_prefix_from_exec_prefix();

    add_path_list(driver_env.getenv("COMPILER_PATH"), {&exec_search_path, &include_search_path}, 0);
    // These variables describe libraries of the machine the driver runs on, so a cross compiler
    // does not read them.
    if (native_compiler()) {
        add_path_list(driver_env.getenv("LIBRARY_PATH"), {&startfile_search_path}, 1);
        add_path_list(driver_env.getenv("LPATH"), {&startfile_search_path}, 1);
    }

    // No input count equals -1, so the "-x" warning further down needs a real count to have been
    // stored.
    run_state.last_language_input_count = -1;
    const option_handler_set* handlers = driver_handler_set();

    // Set before the loop so that the option handlers can already rely on it.
    run_state.no_link = any_option_is(*options, *count, {OPT_E, OPT_S, OPT_c});
    driver_options->x_main_input_basename = run_output_basename(*options, *count);

    for (std::size_t i = 1; i < *count; ++i) {
        const decoded_option* option = &(*options)[i];
        if (option->option_index == option_index_input_file) {
            // Each file takes the language in force at this point, so the order of options and
            // files matters.
            record_input_file(option->argument, run_state.current_language);
            continue;
        }
        read_cmdline_option(driver_options, driver_options_set, option, 0, OPTF_DRIVER, handlers,
                            global_diagnostic_engine);
    }

    // Applied after the loop, so its place on the command line does not matter: level 0 becomes 2
    // and any other level becomes 0.
    if (driver_options->x_gtoggle)
        driver_options->x_debug_level = driver_options->x_debug_level == 0 ? 2 : 0;

    // Needs the complete input list, and runs before the placeholder input is added, so that name
    // is never compared with the output.
    check_output_name();
    settle_aux_output_names();

    if (run_state.save_temps_mode != SAVE_TEMPS_NONE && driver_options->x_pipe) {
        warning_at(UNKNOWN_LOCATION, 0, "%<-pipe%> ignored because %<-save-temps%> specified");
        driver_options->x_pipe = 0;
    }

    settle_compare_debug();
    add_configured_directories();
    add_tool_directory();

    if (input_files.count > 0 && static_cast<long>(input_files.count) == run_state.last_language_input_count &&
        run_state.current_language != nullptr)
        warning_at(UNKNOWN_LOCATION, 0, "%<-x %s%> after last input file has no effect", run_state.current_language);

    // Both forms become one ordinary switch holding the chosen options, and the state drops to 1.
    // The text is kept for the run because it is built here and nothing else owns it.
    if (run_state.compare_debug_state == 2 || run_state.compare_debug_state == 3) {
        const char* options_text = run_state.compare_debug_options != nullptr ? run_state.compare_debug_options : "";
        record_switch(keep_for_run(concat_strings("-fcompare-debug=", options_text, nullptr)), 0, nullptr, false, true);
        run_state.compare_debug_state = 1;
    }

    // Gives a help or version run one input to work on when the user named none.
    if (input_files.count == 0 &&
        (run_state.print_help_list || run_state.print_version || run_state.subprocess_help_mode != 0))
        record_input_file("help-dummy", "c");

    decide_undefined_env_allowed(*count);
    // Both lists are closed last, after the final record_switch and record_input_file calls that
    // can still add to them.
    terminate_switch_table(current_switches);
    terminate_input_list();
}
