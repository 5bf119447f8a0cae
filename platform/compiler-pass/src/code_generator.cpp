// Running the code generator.

#include "code_generator.h"

#include "code_generator_reports.h"
#include "final_insns.h"
#include "serialized_diagnostics.h"
#include "target_setup.h"

#include "diagnostics/diagnostic.h"
#include "diagnostics/line_map.h"
#include "options/option_values.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char CODE_GENERATOR[] = "clang";

// -g levels as the code generator spells them; DWARF of the version in force
// with one file name per ".file" directive, which the assembler accepts at
// every version.
void add_debug_options(std::vector<std::string>& command, const pass_settings& settings, const option_values* values)
{
    int level = values->x_debug_level;
    if (settings.debug_toggle)
        level = level != 0 ? 0 : 2;
    if (level == 0) {
        command.emplace_back("-g0");
        return;
    }
    command.push_back(level == 1 ? "-gline-tables-only" : level == 3 ? "-g3" : "-g");
    const int version = values->x_dwarf_version != 0 ? values->x_dwarf_version : 5;
    command.push_back("-gdwarf-" + std::to_string(version));
    command.emplace_back("-fno-dwarf-directory-asm");
}

// A new empty file for the pass's own use, named with the suffix.
std::string temporary_file(const char* suffix)
{
    const char* directory = std::getenv("TMPDIR");
    std::string name = std::string(directory && *directory ? directory : "/tmp") + "/vornc-XXXXXX" + suffix;
    const int descriptor = mkstemps(name.data(), static_cast<int>(std::strlen(suffix)));
    if (descriptor < 0)
        fatal_error(UNKNOWN_LOCATION, "cannot create a temporary file: %m");
    close(descriptor);
    return name;
}

// The name a line marker "# 1 "NAME"" at the start of text gives, or empty.
std::string marker_name(const std::string& text)
{
    if (text.rfind("# 1 \"", 0) != 0)
        return "";
    std::string name;
    for (std::size_t i = 5; i < text.size() && text[i] != '\n'; ++i) {
        if (text[i] == '"')
            return name;
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        name += text[i];
    }
    return "";
}

// The file the code generator records as the one it compiled: the input as
// given, or for preprocessed input the file its first line marker names.
std::string main_file_name(const pass_settings& settings)
{
    if (settings.input == "-")
        return "<stdin>";
    if (settings.mode != pass_mode::preprocessed_input)
        return settings.input;
    std::ifstream in(settings.input, std::ios::binary);
    std::string first_line;
    std::getline(in, first_line);
    const std::string name = marker_name(first_line);
    return name.empty() ? settings.input : name;
}

bool engine_decides(const std::string& option)
{
    return option.rfind("-Werror", 0) == 0 || option.rfind("-Wno-error", 0) == 0 || option == "-Wfatal-errors" ||
           option == "-Wno-fatal-errors";
}

bool read_file(const std::string& name, std::string& text)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return static_cast<bool>(in) || in.eof();
}

bool write_file(const std::string& name, const std::string& text)
{
    if (name == "-") {
        std::cout << text << std::flush;
        return static_cast<bool>(std::cout);
    }
    std::ofstream out(name, std::ios::binary);
    out << text;
    out.close();
    if (!out)
        error_at(UNKNOWN_LOCATION, "cannot write %qs: %m", name.c_str());
    return static_cast<bool>(out);
}

// Reads what the code generator reported, removes its files, and reports it.
void report_diagnostics(const std::string& error_file, const std::string& serialized, const token_origins* origins)
{
    std::string text;
    read_file(error_file, text);
    std::remove(error_file.c_str());
    std::vector<serialized_diagnostic> diagnostics;
    std::string reason;
    // Nothing on standard error: nothing to report, and the reader is not
    // loaded.
    const bool structured = !text.empty() && origins && read_serialized_diagnostics(serialized, diagnostics, reason);
    if (!serialized.empty())
        std::remove(serialized.c_str());
    if (structured && !diagnostics.empty()) {
        report_code_generator_diagnostics(diagnostics, *origins, global_line_maps);
        return;
    }
    if (!text.empty() && origins && !structured)
        warning_at(UNKNOWN_LOCATION, 0, "the code generator's diagnostics could not be read (%s); its text follows",
                   reason.c_str());
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

std::vector<std::string> code_generator_command(const pass_settings& settings, const option_values* values,
                                                const std::string& preprocessed_file, const std::string& output)
{
    // Assembly without comments is written and assembled much faster
    // (-fverbose-asm given later asks for them).
    std::vector<std::string> command = {
        CODE_GENERATOR, CODE_GENERATOR_TARGET_OPTION, "-mno-outline-atomics",       "-fno-addrsig",
        "-fno-ident",   "-fno-verbose-asm",           "-Wno-unknown-warning-option"};
    command.emplace_back(settings.clang_standard);
    command.push_back(settings.optimization);
    add_debug_options(command, settings, values);
    // The diagnostic engine makes warnings errors and stops at the first
    // error or at the error limit; the code generator reports everything.
    std::copy_if(settings.code_generation.begin(), settings.code_generation.end(), std::back_inserter(command),
                 [](const std::string& option) { return !engine_decides(option); });
    command.emplace_back("-ferror-limit=0");
    command.insert(command.end(),
                   {"-S", "-o", output, "-x", settings.cxx ? "c++-cpp-output" : "cpp-output", preprocessed_file});
    return command;
}

namespace {

std::vector<char*> argument_vector(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts the command, its standard input from input (-1: the pass's) and its
// standard error into error_file (empty: the pass's); 0 when it cannot run.
pid_t spawn(const std::vector<std::string>& command, int input, const std::string& error_file)
{
    std::vector<char*> argv = argument_vector(command);
    std::fflush(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both ends of a pipe are closed on exec; the copy on standard input is not.
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    if (!error_file.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errno = error;
        error_at(UNKNOWN_LOCATION, "cannot run the code generator %qs: %m", argv[0]);
        return 0;
    }
    return child;
}

int wait_for(pid_t child, const char* name)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error_at(UNKNOWN_LOCATION, "waiting for the code generator: %m");
            return 1;
        }
    }
    if (WIFSIGNALED(status)) {
        error_at(UNKNOWN_LOCATION, "the code generator %qs was killed by signal %d", name, WTERMSIG(status));
        return 1;
    }
    return WEXITSTATUS(status);
}

void show_command(const std::vector<std::string>& command)
{
    std::fputs("vornc for C, the aarch64 stand-in over clang:", stderr);
    for (const std::string& argument : command)
        std::fprintf(stderr, " %s", argument.c_str());
    std::fputc('\n', stderr);
}

// -fdump-final-insns: the code without its debugging parts into the dump
// file, the code itself into output.
int write_final_insns(const pass_settings& settings, const std::string& assembly, const std::string& output, int status)
{
    std::string text;
    if (status == 0 && !read_file(assembly, text)) {
        error_at(UNKNOWN_LOCATION, "cannot read %qs: %m", assembly.c_str());
        status = 1;
    }
    if (status == 0 && !(write_file(settings.final_insns_dump, final_insns(text)) && write_file(output, text)))
        status = 1;
    std::remove(assembly.c_str());
    return status;
}

}  // namespace

bool start_code_generation(const pass_settings& settings, const option_values* values, const std::string& input,
                           const std::string& output, bool serialize, code_generation_job& job)
{
    job.output = output;
    job.dump = !settings.final_insns_dump.empty();
    job.assembly = job.dump ? temporary_file(".s") : output;
    job.command = code_generator_command(settings, values, input, job.assembly);
    // With the diagnostics serialized they go through the engine; the code
    // generator's own text is shown only when they cannot be read.
    job.error_text = temporary_file(".err");
    if (serialize) {
        job.serialized = temporary_file(".dia");
        job.command.insert(job.command.end() - 1, {"-serialize-diagnostics", job.serialized});
    }
    int ends[2] = {-1, -1};
    if (input == "-") {
        // The code generator reads the text as it is written, and names the
        // file as the input does.
        job.command.insert(job.command.end() - 1, {"-Xclang", "-main-file-name", "-Xclang", main_file_name(settings)});
        if (pipe2(ends, O_CLOEXEC) != 0) {
            error_at(UNKNOWN_LOCATION, "cannot make a pipe to the code generator: %m");
            return false;
        }
    }
    if (settings.show_version)
        show_command(job.command);
    job.child = spawn(job.command, ends[0], job.error_text);
    if (ends[0] >= 0)
        close(ends[0]);
    job.input = ends[1];
    if (job.child == 0) {
        if (job.input >= 0)
            close(job.input);
        job.input = -1;
        stop_code_generation(job);
        return false;
    }
    return true;
}

int finish_code_generation(const pass_settings& settings, code_generation_job& job, const token_origins* origins)
{
    int status = wait_for(job.child, job.command[0].c_str());
    job.child = 0;
    if (origins && origins->empty())
        origins = nullptr;  // text passed through as it was read
    report_diagnostics(job.error_text, job.serialized, origins);
    if (job.dump)
        status = write_final_insns(settings, job.assembly, job.output, status);
    return status;
}

void stop_code_generation(code_generation_job& job)
{
    if (job.child != 0) {
        kill(job.child, SIGTERM);
        int status = 0;
        while (waitpid(job.child, &status, 0) < 0 && errno == EINTR) {
        }
        job.child = 0;
    }
    for (const std::string* name : {&job.error_text, &job.serialized})
        if (!name->empty())
            std::remove(name->c_str());
    if (job.dump)
        std::remove(job.assembly.c_str());
}
