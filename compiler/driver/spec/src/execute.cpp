// Running one command line (or a pipeline of them) built by the specs.
#include "spec/execute.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/switch_table.h"
#include "spec/brace_groups.h"
#include "spec/crash_reproducer.h"
#include "spec/interpreter_state.h"
#include "support/alloc_or_exit.h"
#include "support/pex.h"
#include "driver_settings.h"

namespace {

// Turns the argument list built by the specs into one process or a pipeline, runs it and judges
// each exit status. execute puts any wrapper in front, drops empty stages, cuts the list at each
// "|" and looks up the programs, so every command's argv points into the shared child_args
// storage. It then echoes the commands if asked, starts all stages, collects their statuses and
// reports times. A failed stage raises highest_exit_status or the signal count in run_state and
// makes the result -1; failure to start a program is fatal.
struct command {
    const char* program;  // as written in the spec
    // Ends with a null. Its first entry may be replaced by the located path, while program keeps
    // the earlier spelling for messages.
    const char** argv;
};

bool is_plain_echo_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '/' ||
           c == '-' || c == '.';
}

bool is_plain_echo_argument(const char* argument)
{
    for (const char* p = argument; *p != '\0'; ++p)
        if (!is_plain_echo_char(*p))
            return false;
    return true;
}

// Within double quotes a shell still expands these.
bool needs_backslash_in_quotes(char c) { return c == '"' || c == '\\' || c == '$' || c == '`'; }

// The argument inside double quotes, with what a shell still expands there
// escaped.
void write_double_quoted(std::FILE* stream, const char* argument)
{
    std::fputc('"', stream);
    for (const char* p = argument; *p != '\0'; ++p) {
        if (needs_backslash_in_quotes(*p))
            std::fputc('\\', stream);
        std::fputc(*p, stream);
    }
    std::fputc('"', stream);
}

// Quotes only when the argument holds white space or a character that is special inside double
// quotes, so ordinary options stay readable in the times file.
void write_time_argument(std::FILE* stream, const char* argument)
{
    bool quote = false;
    for (const char* p = argument; *p != '\0'; ++p)
        if (needs_backslash_in_quotes(*p) || std::isspace(static_cast<unsigned char>(*p)))
            quote = true;
    std::fputc(' ', stream);
    if (quote)
        write_double_quoted(stream, argument);
    else
        std::fputs(argument, stream);
}

// The last of the two switches wins, so the whole list is scanned without stopping at the first
// match.
bool report_bug_requested()
{
    bool on = false;
    for (std::size_t i = 0; i < current_switches->count; ++i) {
        const char* name = current_switches->entries[i].name;
        if (std::strcmp(name, "freport-bug") == 0)
            on = true;
        else if (std::strcmp(name, "fno-report-bug") == 0)
            on = false;
    }
    return on;
}

// Tests the start of the file name after the last slash. A path without a slash, as for a program
// that was not located, gives false.
bool is_compiler_pass(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr && std::strncmp(slash + 1, "vornc", 5) == 0;
}

void echo_commands(const command* commands, int count)
{
    if (run_state.print_help_list)
        std::fputc('\n', stderr);
    // Arguments are quoted only when commands are printed instead of run; otherwise they are
    // echoed as they stand.
    bool quoted = run_state.verbose_only != 0;
    for (int i = 0; i < count; ++i) {
        for (const char** argument = commands[i].argv; *argument != nullptr; ++argument)
            write_echoed_argument(stderr, *argument, quoted);
        std::fputs(i + 1 < count ? " |\n" : "\n", stderr);
    }
    std::fflush(stderr);
}

[[noreturn]] void cannot_execute(const char* program, const char* message, int error_number)
{
    if (error_number != 0) {
        errno = error_number;
        fatal_error(UNKNOWN_LOCATION, "cannot execute %qs: %s: %m", program, message);
    }
    fatal_error(UNKNOWN_LOCATION, "cannot execute %qs: %s", program, message);
}

void report_times(const command& entry, const pex_child_times& times)
{
    double user = static_cast<double>(times.user_seconds) + static_cast<double>(times.user_microseconds) / 1e6;
    double system = static_cast<double>(times.system_seconds) + static_cast<double>(times.system_microseconds) / 1e6;
    // A child with no measurable time is left out of both reports.
    if (user + system == 0)
        return;
    if (option_report_times())
        fnotice(stderr, "# %s %.2f %.2f\n", entry.program, user, system);
    if (run_state.times_file != nullptr) {
        std::fprintf(run_state.times_file, "%g %g", user, system);
        std::fprintf(run_state.times_file, " %s", entry.program);
        // Starts after argv[0], since the program name has just been written.
        for (const char** argument = entry.argv + 1; *argument != nullptr; ++argument)
            write_time_argument(run_state.times_file, *argument);
        std::fputc('\n', run_state.times_file);
    }
}

// Applies the outcome of one child; returns -1 when it counts as a failure.
int judge_status(const command& entry, int index, int status)
{
    if (WIFSIGNALED(status)) {
        int signal_number = WTERMSIG(status);
        // These signals stop the whole driver, because they usually mean that the user or the
        // system ended the run.
        if (signal_number == SIGINT || signal_number == SIGQUIT || signal_number == SIGKILL || signal_number == SIGTERM)
            fatal_error(UNKNOWN_LOCATION, "%s signal terminated program %s", strsignal(signal_number), entry.program);
        // A broken pipe is often just the result of another stage dying. It is counted quietly if
        // a failure is already on record, and reported as an internal error if not.
        if (signal_number == SIGPIPE && (run_state.killed_by_signal_count != 0 || run_state.highest_exit_status >= 1)) {
            ++run_state.killed_by_signal_count;
            return -1;
        }
        internal_error_no_backtrace("%s signal terminated program %s", strsignal(signal_number), entry.program);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 0)
        return 0;
    int code = WEXITSTATUS(status);
    // Exit code 4 is the one the reproducer treats as a compiler crash. Only the first stage
    // qualifies, and argv[0] is tested rather than program because it holds the located path with
    // its slash.
    if (code == 4 && index == 0 && report_bug_requested() && is_compiler_pass(entry.argv[0]))
        generate_crash_reproducer(entry.argv);
    // Keeps the maximum over all commands run so far, so a later, smaller code does not hide a
    // larger one.
    if (code > run_state.highest_exit_status)
        run_state.highest_exit_status = code;
    return -1;
}

// A "|" at the start, at the end or after another one would leave a
// pipeline stage without a program: such separators are dropped.
void drop_empty_commands(heap_vector<const char*>& args)
{
    // Compacts the list in place, with kept never ahead of i. The list "| a | | b |" becomes "a |
    // b": the first and third separators are skipped in the loop, and the last is removed after
    // it.
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < args.length(); ++i) {
        bool separator = std::strcmp(args[i], "|") == 0;
        if (separator && (kept == 0 || std::strcmp(args[kept - 1], "|") == 0))
            continue;
        args[kept++] = args[i];
    }
    if (kept != 0 && std::strcmp(args[kept - 1], "|") == 0)
        --kept;
    args.truncate(kept);
}

}  // namespace

// An empty argument is shown as a pair of quotes even when quoting is off, since it would
// otherwise vanish from the line.
void write_echoed_argument(std::FILE* stream, const char* argument, bool quoted)
{
    std::fputc(' ', stream);
    if (*argument == '\0') {
        std::fputs("\"\"", stream);
        return;
    }
    if (!quoted || is_plain_echo_argument(argument)) {
        std::fputs(argument, stream);
        return;
    }
    write_double_quoted(stream, argument);
}

// Splits the wrapper at commas, treating a run of them as one, and puts the pieces before the
// existing arguments. With wrapper "w,x" the list "cc -c" becomes "w x cc -c". The pieces point
// into the returned copy, so the caller must keep it until the arguments are no longer used, then
// free it.
char* insert_wrapper(const char* wrapper)
{
    char* copy = strdup_or_exit(wrapper);
    heap_vector<const char*> pieces;
    for (char* p = copy;;) {
        pieces.push(p);
        char* comma = std::strchr(p, ',');
        if (comma == nullptr)
            break;
        *comma = '\0';
        p = comma + 1;
        while (*p == ',')
            ++p;
    }
    heap_vector<const char*>& args = spec_state.child_args;
    std::uint32_t old_length = args.length();
    std::uint32_t count = pieces.length();
    for (std::uint32_t i = 0; i < count; ++i)
        args.push(nullptr);
    // The pushes above made room at the end, and may have moved the storage, so data() is read
    // afresh here. Source and target can overlap, which calls for memmove.
    std::memmove(args.data() + count, args.data(), old_length * sizeof(const char*));
    for (std::uint32_t i = 0; i < count; ++i)
        args[i] = pieces[i];
    pieces.release();
    return copy;
}

// The texts behind the arguments that -wrapper put in front.
struct wrapper_texts {
    char* located_program = nullptr;
    char* pieces = nullptr;

    wrapper_texts() = default;
    wrapper_texts(const wrapper_texts&) = delete;
    wrapper_texts& operator=(const wrapper_texts&) = delete;
    ~wrapper_texts()
    {
        std::free(located_program);
        std::free(pieces);
    }
};

// Returns 0 on success, for an empty list and when commands are only printed, and -1 if a stage
// failed.
int execute()
{
    if (spec_state.spec_function_depth != 0)
        internal_error("called while a spec function runs: %qs", "execute");
    heap_vector<const char*>& args = spec_state.child_args;
    const char* wrapper = option_wrapper();
    wrapper_texts wrapped;
    if (wrapper != nullptr) {
        // The program is located before the wrapper goes in front, while it is still the first
        // argument.
        wrapped.located_program = locate_file(&exec_search_path, args[0], ACCESS_EXECUTE, false);
        if (wrapped.located_program != nullptr)
            args[0] = wrapped.located_program;
        wrapped.pieces = insert_wrapper(wrapper);
    }

    // Has to precede the counting below: afterwards each separator has a program on both sides, so
    // the stages number one more than the separators.
    drop_empty_commands(args);
    if (args.is_empty())
        return 0;
    int count = 1;
    for (const char* argument : args)
        if (std::strcmp(argument, "|") == 0)
            ++count;
    // Ends the last command. It must come before data() is taken, because growing the vector can
    // move its storage.
    args.push(nullptr);
    auto* commands = static_cast<command*>(malloc_or_exit(static_cast<std::size_t>(count) * sizeof(command)));
    auto* located = static_cast<char**>(calloc_or_exit(static_cast<std::size_t>(count), sizeof(char*)));
    const char** vector = args.data();
    commands[0] = command{vector[0], vector};
    // With a wrapper the first entry is the wrapper program, which is left to the path search when
    // the stage starts.
    if (wrapper == nullptr) {
        located[0] = locate_file(&exec_search_path, vector[0], ACCESS_EXECUTE, false);
        if (located[0] != nullptr)
            vector[0] = located[0];
    }
    int n = 1;
    for (std::uint32_t i = 0; vector[i] != nullptr; ++i) {
        if (std::strcmp(vector[i], "|") != 0)
            continue;
        // The separator's slot becomes the null that ends the command before it. The loop steps
        // past it to the next program and stops only at the final null. For "a | b", the argv
        // arrays are {a, null} and {b, null}.
        vector[i] = nullptr;
        commands[n] = command{vector[i + 1], vector + i + 1};
        located[n] = locate_file(&exec_search_path, vector[i + 1], ACCESS_EXECUTE, false);
        if (located[n] != nullptr)
            vector[i + 1] = located[n];
        ++n;
    }

    if (run_state.verbose) {
        // The echo comes after the lookup, so it shows the located paths.
        echo_commands(commands, count);
        if (run_state.verbose_only) {
            ++run_state.commands_run;
            for (int i = 0; i < count; ++i)
                std::free(located[i]);
            std::free(located);
            std::free(commands);
            return 0;
        }
    }

    bool timed = option_report_times() || run_state.times_file != nullptr;
    pex_pipeline* pipeline =
        pex_create(PEX_USE_PIPES | (timed ? PEX_RECORD_TIMES : 0), run_state.program_name, spec_state.last_temp_name);
    for (int i = 0; i < count; ++i) {
        // Only the last stage is marked final, and the path search is requested just for programs
        // that locate_file did not find.
        int flags = (i + 1 == count ? PEX_FINAL_STAGE : 0) | (located[i] == nullptr ? PEX_SEARCH_PATH : 0);
        int error_number = 0;
        const char* program = commands[i].argv[0];
        const char* message = pex_run_stage(pipeline, flags, program, const_cast<char* const*>(commands[i].argv),
                                            nullptr, nullptr, &error_number);
        if (message != nullptr)
            cannot_execute(program, message, error_number);
        // Later stages' paths can go once the stage has started, as their argv[0] is not read
        // again. The first one stays until the end, because judge_status tests it and may pass
        // that argv to the reproducer.
        if (i != 0) {
            std::free(located[i]);
            located[i] = nullptr;
        }
    }
    // A pipeline counts as one command, however many stages it has.
    ++run_state.commands_run;

    auto* statuses = static_cast<int*>(calloc_or_exit(static_cast<std::size_t>(count), sizeof(int)));
    if (!pex_collect_statuses(pipeline, count, statuses))
        fatal_error(UNKNOWN_LOCATION, "failed to get exit status: %m");
    pex_child_times* times = nullptr;
    if (timed) {
        times = static_cast<pex_child_times*>(calloc_or_exit(static_cast<std::size_t>(count), sizeof(pex_child_times)));
        if (!pex_collect_times(pipeline, count, times))
            fatal_error(UNKNOWN_LOCATION, "failed to get process times: %m");
    }
    pex_release(pipeline);

    int result = 0;
    // Every stage is judged even after a failure, so the highest exit status covers the whole
    // pipeline and each stage's times are still reported.
    for (int i = 0; i < count; ++i) {
        if (judge_status(commands[i], i, statuses[i]) != 0)
            result = -1;
        if (timed)
            report_times(commands[i], times[i]);
    }
    std::free(times);
    std::free(statuses);
    std::free(located[0]);
    std::free(located);
    std::free(commands);
    return result;
}
