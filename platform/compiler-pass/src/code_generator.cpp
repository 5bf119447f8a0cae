// Running the code generator.

#include "code_generator.h"

#include "final_insns.h"
#include "target_setup.h"

#include "diagnostics/diagnostic.h"
#include "options/option_values.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

std::string temporary_assembly()
{
    const char* directory = std::getenv("TMPDIR");
    std::string name = std::string(directory && *directory ? directory : "/tmp") + "/vornc-XXXXXX.s";
    const int descriptor = mkstemps(name.data(), 2);
    if (descriptor < 0)
        fatal_error(UNKNOWN_LOCATION, "cannot create a temporary file: %m");
    close(descriptor);
    return name;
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

}  // namespace

std::vector<std::string> code_generator_command(const pass_settings& settings, const option_values* values,
                                                const std::string& preprocessed_file, const std::string& output)
{
    // Warnings that the code generator leaves out inside macro expansions
    // would be given for every expansion of preprocessed text. Assembly
    // without comments is written and assembled much faster (-fverbose-asm
    // given later asks for them).
    std::vector<std::string> command = {
        CODE_GENERATOR, CODE_GENERATOR_TARGET_OPTION, "-mno-outline-atomics",        "-fno-addrsig",
        "-fno-ident",   "-fno-verbose-asm",           "-Wno-unknown-warning-option", "-Wno-parentheses-equality"};
    command.emplace_back(settings.clang_standard);
    command.push_back(settings.optimization);
    add_debug_options(command, settings, values);
    command.insert(command.end(), settings.code_generation.begin(), settings.code_generation.end());
    command.insert(command.end(),
                   {"-S", "-o", output, "-x", settings.cxx ? "c++-cpp-output" : "cpp-output", preprocessed_file});
    return command;
}

int run_command(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        errno = error;
        error_at(UNKNOWN_LOCATION, "cannot run the code generator %qs: %m", argv[0]);
        return 1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error_at(UNKNOWN_LOCATION, "waiting for the code generator: %m");
            return 1;
        }
    }
    if (WIFSIGNALED(status)) {
        error_at(UNKNOWN_LOCATION, "the code generator %qs was killed by signal %d", argv[0], WTERMSIG(status));
        return 1;
    }
    return WEXITSTATUS(status);
}

int generate_code(const pass_settings& settings, const option_values* values, const std::string& preprocessed_file,
                  const std::string& output)
{
    const bool dump = !settings.final_insns_dump.empty();
    const std::string assembly = dump ? temporary_assembly() : output;
    const std::vector<std::string> command = code_generator_command(settings, values, preprocessed_file, assembly);
    if (settings.show_version) {
        std::fputs("vornc for C, the aarch64 stand-in over clang:", stderr);
        for (const std::string& argument : command)
            std::fprintf(stderr, " %s", argument.c_str());
        std::fputc('\n', stderr);
    }
    int status = run_command(command);
    if (dump) {
        std::string text;
        if (status == 0 && !read_file(assembly, text)) {
            error_at(UNKNOWN_LOCATION, "cannot read %qs: %m", assembly.c_str());
            status = 1;
        }
        if (status == 0 && !(write_file(settings.final_insns_dump, final_insns(text)) && write_file(output, text)))
            status = 1;
        std::remove(assembly.c_str());
    }
    return status;
}
