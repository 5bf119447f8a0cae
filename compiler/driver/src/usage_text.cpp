// The usage text of --help, the version text and the -v banner.
#include <cstdio>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/localization.h"
#include "driver/driver_config.h"
#include "driver/named_spec.h"
#include "driver/print_requests.h"
#include "driver/run_state.h"

namespace {

// Prints the driver's informational texts. print_usage_text walks one table in order and hands its
// rows to print_usage_line, which translates a description and splits it at its newlines; a row of
// null pointers holds the place of the --help= lines, which are written separately.
// print_version_text writes to stdout, while print_configuration_banner writes to the stream it is
// given and compares the driver's own version with the one in the specs. The usage and version
// texts take the program name from run_state, so it has to be set before they are printed.
struct usage_line {
    const char* option;
    const char* description;  // continuation lines after "\n"
};

// Rows are printed in table order, so a new option belongs where it should appear in the help.
// Only the option pointer is tested for null, so a row with an option also needs a description.
const usage_line usage_lines[] = {
    {"-pass-exit-codes", "Exit with highest error code from a phase."},
    {"--help", "Display this information."},
    {"--target-help", "Display target specific command line options (including assembler and linker options)."},
    {nullptr, nullptr},  // the --help= lines go here
    {"--version", "Display compiler version information."},
    {"-dumpspecs", "Display all of the built in spec strings."},
    {"-dumpversion", "Display the version of the compiler."},
    {"-dumpmachine", "Display the compiler's target processor."},
    {"-foffload=<targets>", "Specify offloading targets."},
    {"-print-search-dirs", "Display the directories in the compiler's search path."},
    {"-print-libtov-file-name", "Display the name of the compiler's companion library."},
    {"-print-file-name=<lib>", "Display the full path to library <lib>."},
    {"-print-prog-name=<prog>", "Display the full path to compiler component <prog>."},
    {"-print-multiarch", "Display the target's normalized VAM triplet, used as\na component in the library path."},
    {"-print-multi-directory", "Display the root directory for versions of libtov."},
    {"-print-multi-lib", "Display the mapping between command line options and\nmultiple library search directories."},
    {"-print-multi-os-directory", "Display the relative path to OS libraries."},
    {"-print-sysroot", "Display the target libraries directory."},
    {"-print-sysroot-headers-suffix", "Display the sysroot suffix used to find headers."},
    {"-Wa,<options>", "Pass comma-separated <options> on to the assembler."},
    {"-Wp,<options>", "Pass comma-separated <options> on to the preprocessor."},
    {"-Wl,<options>", "Pass comma-separated <options> on to the linker."},
    {"-Xassembler <arg>", "Pass <arg> on to the assembler."},
    {"-Xpreprocessor <arg>", "Pass <arg> on to the preprocessor."},
    {"-Xlinker <arg>", "Pass <arg> on to the linker."},
    {"-save-temps", "Do not delete intermediate files."},
    {"-save-temps=<arg>", "Do not delete intermediate files."},
    {"-no-canonical-prefixes", "Do not canonicalize paths when building relative\nprefixes to other tov components."},
    {"-pipe", "Use pipes rather than intermediate files."},
    {"-time", "Time the execution of each subprocess."},
    {"-specs=<file>", "Override built-in specs with the contents of <file>."},
    {"-std=<standard>", "Assume that the input sources are for <standard>."},
    {"--sysroot=<directory>", "Use <directory> as the root directory for headers\nand libraries."},
    {"-B <directory>", "Add <directory> to the compiler's search paths."},
    {"-v", "Display the programs invoked by the compiler."},
    {"-###", "Like -v but options quoted and commands not executed."},
    {"-E", "Preprocess only; do not compile, assemble or link."},
    {"-S", "Compile only; do not assemble or link."},
    {"-c", "Compile and assemble, but do not link."},
    {"-o <file>", "Place the output into <file>."},
    {"-pie", "Create a dynamically linked position independent\nexecutable."},
    {"-shared", "Create a shared library."},
    {"-x <language>",
     "Specify the language of the following input files.\nPermissible languages include: c c++ assembler none\n"
     "'none' means revert to the default behavior of\nguessing the language based on the file's extension."},
};

// Options are padded to 25 characters but not cut: -print-sysroot-headers-suffix has 29 and is
// still kept apart from its description by the blank in the format.
void print_usage_line(const usage_line& line)
{
    // The description is translated as a whole before it is split, so the line breaks are those of
    // the translated text, which may have more or fewer lines than the table row.
    std::string description = diagnostic_translate(line.description);
    std::size_t newline = description.find('\n');
    // Without a newline, find gave npos, substr takes the whole text and the loop below does not
    // run.
    std::printf("  %-25s %s\n", line.option, description.substr(0, newline).c_str());
    while (newline != std::string::npos) {
        std::size_t start = newline + 1;
        // The search starts behind the newline just handled; starting on it would find the same
        // one forever. For -x, three newlines give three continuation lines, and the third search
        // returns npos and ends the loop.
        newline = description.find('\n', start);
        std::printf("%27s%s\n", "",
                    description.substr(start, newline == std::string::npos ? newline : newline - start).c_str());
    }
}

}  // namespace

// A true verbose only leaves out the hint about '-v --help'; the option list is the same either
// way.
void print_usage_text(bool verbose)
{
    // The translated text serves as the printf format, so a translation must keep exactly one %s.
    std::printf(diagnostic_translate("Usage: %s [options] file...\n"), run_state.program_name);
    std::fputs(diagnostic_translate("Options:\n"), stdout);
    for (const usage_line& line : usage_lines) {
        // The null row must not reach print_usage_line, which would build a string from its null
        // description.
        if (line.option != nullptr) {
            print_usage_line(line);
            continue;
        }
        std::fputs("  --help={common|optimizers|params|target|warnings|[^]{joined|separate|undocumented}}[,...].\n",
                   stdout);
        std::printf("%27s%s\n", "", diagnostic_translate("Display specific types of command line options."));
        if (!verbose)
            std::fputs(diagnostic_translate("  (Use '-v --help' to display command line options of sub-processes).\n"),
                       stdout);
    }
    std::printf(diagnostic_translate("\nOptions starting with -g, -f, -m, -O, -W, or --param are automatically\n"
                                     " passed on to the various sub-processes invoked by %s.  In order to pass\n"
                                     " other options on to these processes the -W<letter> options must be used.\n"),
                run_state.program_name);
}

void print_version_text()
{
    // The format has no blank between the last two texts, so a separator has to be part of
    // package_version, as it must be for "%sexecuting" in the banner.
    std::printf(diagnostic_translate("%s %s%s\n"), run_state.program_name, driver_config::package_version,
                driver_config::version);
    std::printf("Copyright %s 2026 The Tarvel Project.\n", diagnostic_translate("(C)"));
    std::fputs(diagnostic_translate("This is free software; see the source for copying conditions.  There is NO\n"
                                    "warranty; not even for MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n\n"),
               stdout);
}

void print_configuration_banner(std::FILE* stream)
{
    fnotice(stream, "Target: %s\n", driver_config::target_name);
    fnotice(stream, "Configured with: %s\n", driver_config::configuration_arguments);
    fnotice(stream, "Thread model: %s\n", driver_config::thread_model);
    fnotice(stream, "Supported LTO compression algorithms: zlib");
    fnotice(stream, "\n");
    std::string version = driver_config::version;
    // Keeps the part before the first blank: "X (test)" becomes "X". Without a blank, find returns
    // npos and the text stays whole.
    version = version.substr(0, version.find(' '));
    // A null spec text becomes an empty one, because comparing a std::string with a null pointer
    // is undefined. An empty text then differs from a non-empty driver version and selects the
    // longer message.
    const char* compiler_version = spec_text(SPEC_VERSION) != nullptr ? spec_text(SPEC_VERSION) : "";
    // Only the shortened version is compared; both messages print the full one.
    if (version == compiler_version)
        fnotice(stream, "tov version %s %s\n", driver_config::version, driver_config::package_version);
    else
        fnotice(stream, "tov driver version %s %sexecuting tov version %s\n", driver_config::version,
                driver_config::package_version, compiler_version);
}
