// vornc: the C compiler pass of the aarch64 toolchain. It decodes the command
// line the driver's specs build, preprocesses the input with the system's
// engine (reporting through the diagnostic engine), and hands the
// preprocessed text once to the code generator. Under -E it writes the
// preprocessed text (or dependency rules, or macro dumps); under
// -fpreprocessed the engine reads the input as it is.

#include "code_generator.h"
#include "code_generator_reports.h"
#include "pass_options.h"
#include "preprocess.h"

#include "diagnostics/client_data_provider.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/json_output.h"
#include "diagnostics/localization.h"
#include "options/decoded_option.h"
#include "options/exported_option_lists.h"
#include "options/option_finalization.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "support/unlocked_streams.h"

#include "driver/driver_config.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char USAGE[] = "Usage: vornc [options] file\n"
                               "The C compiler pass of the aarch64 toolchain: preprocesses with the system's\n"
                               "preprocessor and writes assembly for aarch64-linux-musl through clang, or\n"
                               "preprocessed text under -E.\n";

constexpr const char VERSION_TEXT[] =
    "vornc, the aarch64 compiler pass of Tarvel: the system's preprocessor in front of clang\n";

option_values values;
option_values was_set;
// The code generator reading the text of a compile: stopped, and its files
// removed, when the pass ends early (a fatal error, a fatal signal).
code_generation_job running;

void stop_running_code_generator()
{
    if (running.child != 0)
        stop_code_generation(running);
}

void stop_and_raise(int signal_number)
{
    stop_running_code_generator();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Like the driver: signals the parent ignored stay ignored.
void remove_temporaries_on_signals()
{
    for (int signal_number : {SIGINT, SIGHUP, SIGTERM, SIGPIPE}) {
        if (std::signal(signal_number, stop_and_raise) == SIG_IGN)
            std::signal(signal_number, SIG_IGN);
    }
}

const char* base_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// --help, --help=CLASS and --target-help, on standard output.
void print_help(const pass_settings& settings)
{
    std::fputs(USAGE, stdout);
    for (const std::string& request : settings.help_requests) {
        if (request != "--help")
            std::printf("This pass has no options of its own for %s.\n", request.c_str());
    }
    std::fflush(stdout);
}

// The assembler file the pass writes when no -o names one.
std::string default_output(const std::string& input)
{
    std::string name = base_name(input.c_str());
    const std::size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".s";
}

// The code generator's warning options that the option table has no row
// for are named as it names them.
char* option_name(diagnostic_engine* engine, int option, diagnostic_kind requested, diagnostic_kind final)
{
    if (option == 0) {
        if (char* name = code_generator_option_name(requested, final))
            return name;
    }
    return option_name_for_diagnostic(engine, option, requested, final);
}

char* option_url(diagnostic_engine*, int option) { return option_documentation_url(option); }

// A warning is off only when its option was turned off on the command line
// (-Wno-cpp); the engine's own switches decide the rest.
int warning_enabled(int option, unsigned, const void*)
{
    if (option <= 0 || static_cast<std::size_t>(option) >= option_count || !option_was_set(&was_set, option))
        return 1;
    return option_integer_value(&values, option) != 0;
}

// Warnings turned into errors fail the pass as well.
bool errors_seen() { return any_errors_reported() || global_diagnostic_engine->kind_counts[DIAG_WERROR] != 0; }

// -Wno- options of no known warning (set once decoded).
const std::vector<std::string>* unknown_negative_warnings = nullptr;

bool anything_reported()
{
    const int* counts = global_diagnostic_engine->kind_counts;
    for (diagnostic_kind kind : {DIAG_FATAL, DIAG_ICE, DIAG_ERROR, DIAG_SORRY, DIAG_WARNING, DIAG_WERROR})
        if (counts[kind] != 0)
            return true;
    return false;
}

// Such an option was accepted silently; it is named once anything else was
// reported.
void note_unknown_negative_warnings()
{
    if (!unknown_negative_warnings || !anything_reported())
        return;
    for (const std::string& text : *unknown_negative_warnings)
        inform(UNKNOWN_LOCATION,
               "unrecognized command-line option %qs may have been intended to silence earlier diagnostics",
               text.c_str());
}

int finish(int status)
{
    note_unknown_negative_warnings();
    const bool failed = errors_seen();
    diagnostic_engine_finish(global_diagnostic_engine);
    release_preprocessor();
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        status = 1;
    return failed && status == 0 ? 1 : status;
}

int preprocess_only(const pass_settings& settings)
{
    std::FILE* out = stdout;
    if (!settings.output.empty() && settings.output != "-") {
        out = std::fopen(settings.output.c_str(), "w");
        if (!out)
            fatal_error(UNKNOWN_LOCATION, "opening output file %s: %m", settings.output.c_str());
    }
    bool written = preprocess_input(settings, &values, out);
    if (out != stdout && std::fclose(out) != 0) {
        error_at(UNKNOWN_LOCATION, "closing output file %s: %m", settings.output.c_str());
        written = false;
    }
    return written ? 0 : 1;
}

// Preprocesses into the code generator, which starts at once and reads the
// text as it is written.
int compile(const pass_settings& settings)
{
    const std::string output = settings.output.empty() ? default_output(settings.input) : settings.output;
    if (!start_code_generation(settings, &values, "-", output, true, running))
        return 1;
    // Where each token written came from: the code generator's diagnostics
    // are placed through it.
    static token_origins origins;
    std::FILE* text = origins.open_counting_stream(running.input);
    if (!text) {
        error_at(UNKNOWN_LOCATION, "cannot write to the code generator: %m");
        return 1;
    }
    // A code generator that ended early is reported when it is waited for.
    void (*old_action)(int) = std::signal(SIGPIPE, SIG_IGN);
    const bool written = preprocess_input(settings, &values, text, &origins);
    std::fclose(text);
    running.input = -1;
    std::signal(SIGPIPE, old_action);
    if (!written || errors_seen()) {
        stop_code_generation(running);
        return 1;
    }
    const int status = finish_code_generation(settings, running, &origins);
    running = {};
    return status;
}

bool names_charset(const std::string& name, const char* charset)
{
    return name.empty() || strcasecmp(name.c_str(), charset) == 0;
}

// The preprocessed text keeps the literals as written; the code generator
// encodes them in UTF-8 and UTF-32 only.
void refuse_other_execution_charsets(const pass_settings& settings)
{
    if (settings.mode == pass_mode::preprocess_only || settings.deps_instead_of_output)
        return;
    if (!names_charset(settings.exec_charset, "UTF-8"))
        error_at(UNKNOWN_LOCATION, "%<-fexec-charset=%s%> is not supported by this compiler pass",
                 settings.exec_charset.c_str());
    if (!names_charset(settings.wide_exec_charset, "UTF-32") && !names_charset(settings.wide_exec_charset, "UTF-32LE"))
        error_at(UNKNOWN_LOCATION, "%<-fwide-exec-charset=%s%> is not supported by this compiler pass",
                 settings.wide_exec_charset.c_str());
}

// A help request without a real input: the driver's placeholder input is no
// file, and an empty output keeps the later passes going.
bool answers_help_only(const pass_settings& settings)
{
    struct stat status;
    if (settings.help_requests.empty() || settings.input.empty() || stat(settings.input.c_str(), &status) == 0)
        return false;
    if (!settings.output.empty() && settings.output != "-") {
        if (std::FILE* out = std::fopen(settings.output.c_str(), "w"))
            std::fclose(out);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    program_name = base_name(argv[0]);
    unlock_standard_streams();
    init_localization();
    diagnostic_engine_init(global_diagnostic_engine, static_cast<int>(option_count));
    diagnostic_setup_color(global_diagnostic_engine, -1);
    diagnostic_setup_urls(global_diagnostic_engine, -1);
    // The defaults of a compiler pass; the options may turn them off.
    global_diagnostic_engine->show_source = true;
    global_diagnostic_engine->show_column = true;
    global_diagnostic_engine->show_option_name = true;
    global_diagnostic_engine->show_labels = true;
    global_diagnostic_engine->show_line_numbers = true;
    global_diagnostic_engine->option_name_hook = option_name;
    global_diagnostic_engine->option_url_hook = option_url;
    global_diagnostic_engine->option_enabled_hook = warning_enabled;
    // The machine-readable logs name the version, like the driver's.
    global_diagnostic_engine->client_data_hooks = new tool_version_provider(driver_config::version, nullptr);
    // One JSON value on standard error per compile: nothing when nothing is
    // reported (the driver does the same).
    json_output_omit_empty(true);
    std::atexit(stop_running_code_generator);
    remove_temporaries_on_signals();

    init_option_obstack();
    init_options_struct(&values, &was_set);
    pass_settings settings;
    decode_pass_command_line(argc, argv, pass_language_mask(program_name), settings, &values, &was_set);
    unknown_negative_warnings = &settings.unknown_negative_warnings;
    if (settings.version_request) {
        std::fputs(VERSION_TEXT, stdout);
        return finish(0);
    }
    if (!settings.help_requests.empty()) {
        print_help(settings);
        if (answers_help_only(settings))
            return finish(0);
    }
    refuse_other_execution_charsets(settings);
    if (errors_seen())
        return finish(1);
    if (settings.input.empty()) {
        error_at(UNKNOWN_LOCATION, "no input file");
        return finish(1);
    }
    switch (settings.mode) {
    case pass_mode::preprocess_only:
        return finish(preprocess_only(settings));
    case pass_mode::preprocessed_input:
        // The engine reads the text as it is, its line markers giving the
        // places the code generator's diagnostics are reported at.
        return finish(compile(settings));
    case pass_mode::compile:
        break;
    }
    return finish(settings.deps_instead_of_output ? preprocess_only(settings) : compile(settings));
}
