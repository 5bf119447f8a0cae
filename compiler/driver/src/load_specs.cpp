// The specs set-up step of a run: command line, specs files, self specs,
// remaining search directories, switch validation and the multilib choice.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "driver/builtin_data.h"
#include "driver/compiler_table.h"
#include "driver/driver.h"
#include "driver/driver_config.h"
#include "driver/multilib.h"
#include "driver/named_spec.h"
#include "driver/process_command.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/spec_engine.h"
#include "driver/specs_file.h"
#include "driver/switch_table.h"
#include "driver/switch_validation.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"

namespace {

// Builds the spec state in a fixed order: the command line is processed first, then installed
// specs and built-in self specs, then sysroot suffixes and startfile directories, then the user's
// specs files. Self specs can change the switches, so validation and the multilib choice come
// last. The steps share run_state, the search paths and the current switch table, and later steps
// read what earlier ones stored there.
bool is_empty(const char* text) { return text == nullptr || text[0] == '\0'; }

void read_installed_specs()
{
    char* found = locate_file(&startfile_search_path, "specs", ACCESS_READ, true);
    // A bare "specs" would be a file in the current directory, not one from a search directory, so
    // it is not loaded.
    if (found != nullptr && std::strcmp(found, "specs") != 0)
        load_specs_file(found, true, false);
    else if (named_spec_list() == nullptr)
        build_default_link_specs();
    std::free(found);

    // Read in addition to the file above, and after it.
    std::string configured = std::string(driver_config::standard_exec_prefix) + run_state.just_machine_suffix + "specs";
    if (access(configured.c_str(), R_OK) == 0)
        load_specs_file(configured.c_str(), true, false);
}

enum class suffix_kind {
    sysroot,
    headers
};

// One argument from a sysroot suffix spec, or null.
char* expand_single_argument(const char* spec, suffix_kind kind)
{
    // Exactly one argument gives a copy that the caller owns. None gives null, and two or more
    // give an error and null.
    heap_vector<char*> arguments;
    char* result = nullptr;
    if (expand_spec_arguments(spec, &arguments)) {
        if (arguments.length() > 1 && kind == suffix_kind::sysroot)
            error_at(UNKNOWN_LOCATION, "spec failure: more than one argument to %<SYSROOT_SUFFIX_SPEC%>");
        else if (arguments.length() > 1)
            error_at(UNKNOWN_LOCATION, "spec failure: more than one argument to %<SYSROOT_HEADERS_SUFFIX_SPEC%>");
        else if (arguments.length() == 1)
            result = strdup_or_exit(arguments[0]);
    }
    for (char* argument : arguments)
        std::free(argument);
    arguments.release();
    return result;
}

void add_startfile_directories()
{
    const char* prefix_spec = spec_text(SPEC_STARTFILE_PREFIX_SPEC);
    heap_vector<char*> arguments;
    if (!is_empty(prefix_spec) && expand_spec_arguments(prefix_spec, &arguments)) {
        for (char* argument : arguments) {
            // Directories from the spec replace the defaults below entirely.
            add_target_system_prefix(argument, "MORVANE");
            std::free(argument);
        }
        arguments.release();
        return;
    }
    arguments.release();
    // A cross compiler without a system root stops here, so the host's /lib/ and /usr/lib/ do not
    // end up in its search path.
    if (!native_compiler() && run_state.system_root == nullptr)
        return;
    if (!is_empty(spec_text(SPEC_MD_STARTFILE_PREFIX)))
        add_target_system_prefix(spec_text(SPEC_MD_STARTFILE_PREFIX), "TOV");
    if (!is_empty(spec_text(SPEC_MD_STARTFILE_PREFIX_1)))
        add_target_system_prefix(spec_text(SPEC_MD_STARTFILE_PREFIX_1), "TOV");
    if (native_compiler()) {
        std::string directory =
            run_state.tov_exec_prefix != nullptr ? run_state.tov_exec_prefix : driver_config::standard_exec_prefix;
        // Climbs over version, machine and the last prefix directory: "/usr/lib/tov/" leads to
        // "/usr/lib/".
        directory += std::string(run_state.machine_suffix) + "../../../";
        insert_prefix(&startfile_search_path, directory.c_str(), nullptr, PRIORITY_LAST, 0, 1);
    }
    add_target_system_prefix("/lib/", "MORVANE");
    add_target_system_prefix("/usr/lib/", "MORVANE");
}

void read_user_specs_files()
{
    for (const char* name : run_state.user_specs_files) {
        char* found = locate_file(&startfile_search_path, name, ACCESS_READ, true);
        // If the search finds nothing, the name is used as typed.
        load_specs_file(found != nullptr ? found : name, false, true);
        std::free(found);
    }
}

void apply_named_self_specs()
{
    for (const named_spec* spec = named_spec_list(); spec != nullptr; spec = spec->next)
        if (spec->name_length == 9 && std::strcmp(spec->name, "self_spec") == 0 && *spec->text_variable != nullptr)
            apply_self_spec(*spec->text_variable);
}

switch_table copy_switch_table(const switch_table& from)
{
    switch_table copy;
    // One extra slot for the terminator.
    copy.capacity = from.count + 1;
    copy.count = from.count;
    copy.entries = static_cast<saved_switch*>(malloc_or_exit(copy.capacity * sizeof(saved_switch)));
    for (std::size_t i = 0; i < from.count; ++i) {
        copy.entries[i] = from.entries[i];
        if (from.entries[i].arguments == nullptr)
            continue;
        std::size_t n = 0;
        while (from.entries[i].arguments[n] != nullptr)
            ++n;
        // The pointer array is duplicated with its closing null, so the tables can be edited
        // apart; the strings are still shared.
        copy.entries[i].arguments = static_cast<const char**>(malloc_or_exit((n + 1) * sizeof(const char*)));
        std::memcpy(copy.entries[i].arguments, from.entries[i].arguments, (n + 1) * sizeof(const char*));
    }
    terminate_switch_table(&copy);
    return copy;
}

void prepare_compare_debug()
{
    // Static because compare_debug_switches points to it after this function returns.
    static switch_table second_run;
    switch_table* command_line = current_switches;
    if (!run_state.compare_debug_second_run) {
        // The copy is taken before the self spec runs, so the changes for the first run do not
        // leak into the second.
        second_run = copy_switch_table(*command_line);
        apply_self_spec("%:compare-debug-self-opt()");
        current_switches = &second_run;
    }
    int saved_mode = run_state.save_temps_mode;
    run_state.save_temps_mode = SAVE_TEMPS_NONE;
    // The flipped sign makes the same spec act for the other run. It is flipped back below, except
    // when this process is itself the second run.
    run_state.compare_debug_state = -run_state.compare_debug_state;
    apply_self_spec("%:compare-debug-self-opt()");
    run_state.save_temps_mode = saved_mode;
    if (!run_state.compare_debug_second_run) {
        compare_debug_switches = &second_run;
        run_state.compare_debug_state = -run_state.compare_debug_state;
        current_switches = command_line;
    }
}

}  // namespace

void driver::load_specs()
{
    process_command(&decoded_count_, &decoded_);
    reset_compiler_table();
    // Both suffixes must be set before the installed specs and startfile directories are looked
    // up.
    run_state.machine_suffix = "aarch64-marlow-linux-musl/13.3.0/";
    run_state.just_machine_suffix = "aarch64-marlow-linux-musl/";

    read_installed_specs();
    apply_configure_defaults();
    for (const char* spec : builtin_self_specs)
        apply_self_spec(spec);

    if (native_compiler() && !is_empty(spec_text(SPEC_MD_EXEC_PREFIX)))
        insert_prefix(&exec_search_path, spec_text(SPEC_MD_EXEC_PREFIX), "TOV", PRIORITY_LAST, 0, 0);

    if (!is_empty(spec_text(SPEC_SYSROOT_SUFFIX_SPEC)) && !driver_options->x_no_sysroot_suffix) {
        char* suffix = expand_single_argument(spec_text(SPEC_SYSROOT_SUFFIX_SPEC), suffix_kind::sysroot);
        if (suffix != nullptr)
            run_state.sysroot_suffix = suffix;
    }
    if (run_state.system_root != nullptr) {
        // The sysroot part goes in front of the existing link spec, or stands alone if there is
        // none.
        std::string link =
            std::string("%(sysroot_spec) ") + (spec_text(SPEC_LINK) != nullptr ? spec_text(SPEC_LINK) : "");
        define_spec("link", link.c_str(), false);
    }
    if (!is_empty(spec_text(SPEC_SYSROOT_HDRS_SUFFIX_SPEC))) {
        char* suffix = expand_single_argument(spec_text(SPEC_SYSROOT_HDRS_SUFFIX_SPEC), suffix_kind::headers);
        if (suffix != nullptr)
            run_state.sysroot_headers_suffix = suffix;
    }
    add_startfile_directories();
    read_user_specs_files();
    // Has to follow the user's files, since they may define self_spec.
    apply_named_self_specs();
    if (run_state.compare_debug_state != 0)
        prepare_compare_debug();
    // Extended only now because add_startfile_directories appends the machine suffix to the bare
    // prefix; done earlier, the suffix would appear twice.
    if (run_state.tov_exec_prefix != nullptr) {
        run_state.tov_exec_prefix =
            concat_strings(run_state.tov_exec_prefix.get(), "aarch64-marlow-linux-musl/13.3.0/", nullptr);
    }
    validate_all_switches();
    select_multilib();
}
