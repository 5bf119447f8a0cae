// The driver object and the fixed order of the steps of one run.
#include "driver/driver.h"

#include <csignal>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <cstdlib>
#include <cstring>

#include "diagnostics/bug_report.h"
#include "diagnostics/client_data_provider.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/json_output.h"
#include "diagnostics/localization.h"
#include "diagnostics/sarif_output.h"
#include "driver/compiler_table.h"
#include "driver/driver_config.h"
#include "driver/env_manager.h"
#include "driver/input_files.h"
#include "driver/multilib.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/spec_engine.h"
#include "driver/specs_file.h"
#include "driver/standard_streams.h"
#include "driver/switch_table.h"
#include "options/decoded_option.h"
#include "options/option_finalization.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/alloc_or_exit.h"
#include "support/argv.h"
#include "support/concat.h"
#include "support/unlocked_streams.h"

// Runs one invocation of the driver from command line to exit status. main() decodes the
// arguments, sets up the process, loads the specs, exports settings, answers information requests,
// checks the inputs and then compiles and links. The steps share run_state, the switch table, the
// input list and the diagnostic engine, so their order matters: an early return still takes its
// status from the errors counted so far. tov_main wraps one driver object and finishes the output
// streams after it is gone.
driver::driver(bool can_restore_environment, bool debug_environment)
{
    driver_env.configure(can_restore_environment, debug_environment);
    init_spec_defaults();
}

driver::~driver()
{
    // reset_state frees the same two members and sets them to null, so nothing is freed twice
    // after it.
    std::free(decoded_);
    argv_free(expanded_argv_);
}

void driver::record_program_name(const char* argv0)
{
    const char* slash = std::strrchr(argv0, '/');
    // The name points into argv0, which must therefore outlive its users.
    run_state.program_name = slash != nullptr ? slash + 1 : argv0;
    program_name = run_state.program_name;
    set_memory_error_program_name(run_state.program_name);
}

void driver::expand_response_files(int* argc, char*** argv)
{
    char** before = *argv;
    ::expand_response_files(argc, argv);
    // A changed pointer means a new vector was made. The driver owns that one and frees it later,
    // while the vector passed in by the system is never freed.
    if (*argv != before) {
        run_state.response_files_used = true;
        argv_free(expanded_argv_);
        expanded_argv_ = *argv;
    }
}

void driver::decode_command_line(int argc, char** argv)
{
    // The option obstack may exist already, and it is set up only once.
    if (!option_obstack_ready())
        init_option_obstack();
    init_options_struct(driver_options, driver_options_set);
    decode_cmdline_options(static_cast<std::size_t>(argc), argv, OPTF_DRIVER, &decoded_, &decoded_count_);
}

void driver::setup_process()
{
    unlock_standard_streams();
    init_localization();
    diagnostic_engine_init(global_diagnostic_engine, 0);
    // The machine-readable logs name the tool's version.
    global_diagnostic_engine->client_data_hooks = new tool_version_provider(driver_config::version, nullptr);
    // The compiler passes write the logs of a compile: the driver's own
    // logs are written only when it has something to report.
    json_output_omit_empty(true);
    sarif_output_omit_empty(true);
    diagnostic_setup_color(global_diagnostic_engine, -1);
    diagnostic_setup_urls(global_diagnostic_engine, -1);
    // Registered as an exit handler so that temporary files also go when a fatal error ends the
    // run by exit.
    if (std::atexit(remove_temp_files) != 0)
        fatal_error(UNKNOWN_LOCATION, "atexit failed");
    install_fatal_signal_handlers();
    // An ignored SIGCHLD is inherited across exec, and the system would then discard the status of
    // child processes that the driver has to wait for.
    std::signal(SIGCHLD, SIG_DFL);
    raise_stack_limit(64UL * 1024 * 1024);
    run_state.driver_obstack.make_ready();
}

// The leading :: selects the free function; without it the method would call itself.
void driver::build_multilib_specs() { ::build_multilib_specs(); }

// Reports each switch that nothing has marked as validated, so it has to run after the steps that
// set that mark. These are plain errors, which lets one run name all the unknown options.
void driver::report_unknown_options()
{
    for (std::size_t i = 0; i < current_switches->count; ++i) {
        const saved_switch& sw = current_switches->entries[i];
        if (sw.validated)
            continue;
        const char* hint = suggester_.suggest_option(sw.name);
        if (hint != nullptr)
            error_at(UNKNOWN_LOCATION, "unrecognized command-line option %<-%s%>; did you mean %<-%s%>?", sw.name,
                     hint);
        else
            error_at(UNKNOWN_LOCATION, "unrecognized command-line option %<-%s%>", sw.name);
    }
}

// Returns true if the run must stop because of earlier errors. Otherwise it picks a compiler for
// each input and allocates the per-input tables.
bool driver::check_inputs()
{
    // Libraries that the driver added itself do not count as inputs from the user.
    if (input_files.count == run_state.added_library_count)
        fatal_error(UNKNOWN_LOCATION, "no input files");
    if (any_errors_reported())
        return true;
    std::size_t count = input_files.count;
    // The extra zeroed element closes the list of outputs with a null.
    run_state.compiler_outputs = static_cast<const char**>(calloc_or_exit(count + 1, sizeof(const char*)));
    run_state.linker_input_flags = static_cast<char*>(calloc_or_exit(count + 1, 1));
    // Only a starting value: one input whose row is not combinable clears it in the loop.
    run_state.inputs_combinable = run_state.output_given || run_state.wpa_mode != nullptr;

    int language_count = 0;
    const compiler_entry* last_compiler = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        input_file_record& input = input_files.entries[i];
        const compiler_entry* row = find_compiler_for_file(input.name, std::strlen(input.name), input.language);
        if (row != nullptr && !row->combinable)
            run_state.inputs_combinable = false;
        if (language_count > 0 && row != last_compiler && input.language != nullptr && input.language[0] != '*') {
            input.compiler = row;
        } else if (row != nullptr) {
            // Counts files rather than distinct languages: two .c files without -x give 2.
            ++language_count;
            last_compiler = row;
            input.compiler = row;
        } else {
            // No row means that the input goes to the linker unchanged.
            run_state.linker_input_flags[i] = 1;
            input.compiler = nullptr;
        }
        input.compiled = false;
        input.preprocessed = false;
    }
    // One -o name cannot serve several separate compilations, so "-c -o x.o a.c b.c" stops here
    // unless the inputs can be combined.
    if (!run_state.inputs_combinable && run_state.no_link && run_state.output_given && language_count > 1)
        fatal_error(UNKNOWN_LOCATION, "cannot specify %<-o%> with %<-c%>, %<-S%> or %<-E%> with multiple files");
    return false;
}

void driver::finish_run()
{
    if (run_state.print_help_list) {
        std::fputs(diagnostic_translate("\nFor bug reporting instructions, please see:\n"), stdout);
        std::printf("%s\n", bug_report_address);
    }
}

int driver::exit_code() const
{
    // A child killed by a signal outranks ordinary errors and gives 2. Errors give 1, or the
    // highest child status if exit codes are to be passed on.
    if (run_state.killed_by_signal_count != 0)
        return 2;
    if (any_errors_reported())
        return driver_options->x_pass_exit_codes ? run_state.highest_exit_status : 1;
    return 0;
}

// Returns the state shared by the whole process to its starting values, beyond what the destructor
// does. Members are set to null after they are freed because the destructor still runs later.
void driver::reset_state()
{
    driver_env.restore();
    diagnostic_engine_finish(global_diagnostic_engine);
    std::free(decoded_);
    decoded_ = nullptr;
    decoded_count_ = 0;
    argv_free(expanded_argv_);
    expanded_argv_ = nullptr;
    clear_switch_table(current_switches);
    // The second table exists only when one was made for the compare-debug run.
    if (compare_debug_switches != nullptr)
        clear_switch_table(compare_debug_switches);
    clear_input_files();
    reset_compiler_table();
    reset_named_specs();
    forget_specs_files_being_read();
    reset_multilib_state();
    for (search_path* path : {&exec_search_path, &startfile_search_path, &include_search_path})
        clear_search_path(path);
    // The 4 is the length of "/usr".
    set_standard_prefix("/usr", 4);
    clear_temp_file_lists();
    release_option_values(driver_options, driver_options_set);
    reset_run_state_fields();
    compare_debug_switches = nullptr;
}

int driver::main(int argc, char** argv)
{
    record_program_name(argv[0]);
    expand_response_files(&argc, &argv);
    decode_command_line(argc, argv);
    setup_process();
    build_multilib_specs();
    load_specs();
    if (!run_state.assembler_options.is_empty())
        export_assembler_options();
    export_driver_path(argv[0]);
    if (!run_state.no_link)
        export_lto_helper_path();
    export_offload_targets();
    report_unknown_options();

    // Completion and print requests answer even after errors, but the errors
    // still decide the exit status.
    if (run_state.completion_prefix != nullptr) {
        suggester_.print_completions(run_state.completion_prefix);
        return exit_code();
    }
    // A result of 0 means that a print request has settled the run, so inputs are not needed.
    if (handle_print_requests() == 0)
        return exit_code();
    if (check_inputs())
        return exit_code();
    compile_inputs_and_link(argv[0]);
    finish_run();
    return exit_code();
}

int tov_main(int argc, char** argv)
{
    // Comes before anything can open a file, so that no other file ends up on a standard
    // descriptor.
    open_standard_descriptors();
    int status;
    {
        // The inner block destroys the driver before the output is finished, which is why status
        // is declared outside it.
        driver the_driver(false, false);
        status = the_driver.main(argc, argv);
    }
    finish_standard_output();
    // The diagnostic engine ends with the driver: the machine-readable
    // formats write what they collected only then.
    diagnostic_engine_finish(global_diagnostic_engine);
    return status;
}
