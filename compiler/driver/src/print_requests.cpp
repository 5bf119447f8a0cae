// Answering the requests that only print something.
#include "driver/print_requests.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/bug_report.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/localization.h"
#include "driver/driver.h"
#include "driver/driver_config.h"
#include "driver/input_files.h"
#include "driver/multilib.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "options/option_values.h"

namespace {

// Answers the requests that only need text printed, using the search paths and run state that
// option processing has filled in. The handler tests the requests in a fixed order and the first
// match wins, returning 0 when the run is finished and 1 when the driver should carry on. Help and
// version are the exception: in verbose mode they print and then fall through to the later steps.
void print_search_dirs()
{
    if (run_state.tov_exec_prefix != nullptr)
        std::printf(diagnostic_translate("install: %s%s\n"), run_state.tov_exec_prefix, "");
    else
        std::printf(diagnostic_translate("install: %s%s\n"), driver_config::standard_exec_prefix,
                    run_state.machine_suffix);
    char* programs = join_search_dirs(&exec_search_path, "", false, false);
    std::printf(diagnostic_translate("programs: %s\n"), programs);
    std::free(programs);
    char* libraries = join_search_dirs(&startfile_search_path, "", false, true);
    std::printf(diagnostic_translate("libraries: %s\n"), libraries);
    std::free(libraries);
}

void print_found_or_name(const search_path* path, const char* name, int mode, bool use_multilibs)
{
    // The result of the lookup is owned here. When nothing is found the name is printed unchanged,
    // so the caller still gets a usable line, and freeing the null pointer does nothing.
    char* found = locate_file(path, name, mode, use_multilibs);
    std::printf("%s\n", found != nullptr ? found : name);
    std::free(found);
}

void print_bug_report_lines()
{
    std::fputs(diagnostic_translate("\nFor bug reporting instructions, please see:\n"), stdout);
    std::printf("%s.\n", bug_report_address);
}

}  // namespace

int driver::handle_print_requests()
{
    const option_values* options = driver_options;
    if (options->x_print_search_dirs) {
        print_search_dirs();
        return 0;
    }
    if (run_state.print_file_name != nullptr) {
        print_found_or_name(&startfile_search_path, run_state.print_file_name, ACCESS_READ, true);
        return 0;
    }
    if (options->x_print_prog_name != nullptr) {
        std::string name = options->x_print_prog_name;
        // Only the exact name "ld" takes the suffix: with ".x" the lookup is for "ld.x", while a
        // name such as "ld.y" is searched as given.
        if (name == "ld" && run_state.linker_suffix != nullptr)
            name += run_state.linker_suffix;
        print_found_or_name(&exec_search_path, name.c_str(), ACCESS_EXECUTE, false);
        return 0;
    }
    if (options->x_print_multi_lib) {
        print_multilib_listing();
        return 0;
    }
    // Without a selected directory the answer is ".", meaning the base directory itself.
    if (options->x_print_multi_directory) {
        std::printf("%s\n", run_state.multilib_dir != nullptr ? run_state.multilib_dir : ".");
        return 0;
    }
    // An unset directory still prints an empty line, unlike the sysroot request below, which
    // prints nothing at all without a system root.
    if (options->x_print_multiarch) {
        std::printf("%s\n", run_state.multiarch_dir != nullptr ? run_state.multiarch_dir : "");
        return 0;
    }
    if (options->x_print_sysroot) {
        if (run_state.system_root != nullptr)
            std::printf("%s%s\n", run_state.system_root,
                        run_state.sysroot_suffix != nullptr ? run_state.sysroot_suffix : "");
        return 0;
    }
    if (options->x_print_multi_os_directory) {
        std::printf("%s\n", run_state.multilib_os_dir != nullptr ? run_state.multilib_os_dir : ".");
        return 0;
    }
    if (options->x_print_sysroot_headers_suffix) {
        const char* spec = spec_text(SPEC_SYSROOT_HDRS_SUFFIX_SPEC);
        // An empty spec is a fatal error, whereas a spec that is present but yielded no suffix
        // prints an empty line.
        if (spec == nullptr || spec[0] == '\0')
            fatal_error(UNKNOWN_LOCATION, "not configured with sysroot headers suffix");
        std::printf("%s\n", run_state.sysroot_headers_suffix != nullptr ? run_state.sysroot_headers_suffix : "");
        return 0;
    }
    if (run_state.print_help_list) {
        print_usage_text(run_state.verbose != 0);
        // Plain help ends here with the bug report lines; verbose help leaves them out and goes
        // on.
        if (!run_state.verbose) {
            print_bug_report_lines();
            return 0;
        }
        std::putchar('\n');
        std::fflush(stdout);
    }
    if (run_state.print_version) {
        print_version_text();
        if (!run_state.verbose)
            return 0;
        std::putchar('\n');
        // Pushes out buffered stdout before the banner goes to stderr, so the two keep their order
        // when both reach the same place.
        std::fflush(stdout);
    }
    if (run_state.verbose) {
        print_configuration_banner(stderr);
        // Verbose mode alone is a complete request; with input files the banner is only a preface
        // to the real work.
        return input_files.count == 0 ? 0 : 1;
    }
    return 1;
}
