// Rerunning a compiler pass that crashed, and keeping its preprocessed input
// for a bug report.
#include "spec/crash_reproducer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "driver/print_requests.h"
#include "spec/interpreter_state.h"
#include "support/alloc_or_exit.h"
#include "support/pex.h"
#include "support/temp_files.h"

namespace {

// Reruns a crashed compiler command three times and, if it crashes each time and the first two
// runs give identical output, keeps a file with the errors, the command line and the preprocessed
// source. The arguments are copied and changed so that the output goes to standard output and runs
// can be compared. retry_crashed_command classifies each run by its exit code, and files_identical
// compares the captured files. The temporary files are removed at the end, except a report that
// was completed.
enum attempt_status {
    ATTEMPT_OTHER = 0,
    ATTEMPT_SUCCESS = 1,
    ATTEMPT_ICE = 2
};

constexpr int attempt_count = 3;

attempt_status retry_crashed_command(const char* const* arguments, const char* out_file, const char* err_file,
                                     bool write_configuration, bool append)
{
    // The banner is written before the child starts, so the child has to run with append set or it
    // would overwrite the banner.
    if (write_configuration) {
        std::FILE* stream = std::fopen(err_file, "a");
        if (stream != nullptr) {
            print_configuration_banner(stream);
            std::fputc('\n', stream);
            std::fclose(stream);
        }
    }
    pex_pipeline* pipeline = pex_create(PEX_USE_PIPES, arguments[0], nullptr);
    int flags = PEX_FINAL_STAGE | PEX_SEARCH_PATH | (append ? PEX_APPEND_STDOUT | PEX_APPEND_STDERR : 0);
    int error_number = 0;
    const char* message = pex_run_stage(pipeline, flags, arguments[0], const_cast<char* const*>(arguments), out_file,
                                        err_file, &error_number);
    if (message != nullptr) {
        if (error_number != 0) {
            // The %m in the message prints the text for errno, so the stage's error number is put
            // there first.
            errno = error_number;
            fatal_error(UNKNOWN_LOCATION, "cannot execute %qs: %s: %m", arguments[0], message);
        }
        fatal_error(UNKNOWN_LOCATION, "cannot execute %qs: %s", arguments[0], message);
    }
    int status = 0;
    attempt_status result = ATTEMPT_OTHER;
    // A child killed by a signal, or one with an exit code other than 0 and 4, stays ATTEMPT_OTHER
    // and counts as not reproduced.
    if (pex_collect_statuses(pipeline, 1, &status) && WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 4)
            result = ATTEMPT_ICE;
        else if (WEXITSTATUS(status) == 0)
            result = ATTEMPT_SUCCESS;
    }
    pex_release(pipeline);
    return result;
}

// The error output of the last attempt as comment lines over its output.
void copy_commented_errors(const char* err_file, const char* out_file)
{
    std::FILE* in = std::fopen(err_file, "rb");
    std::FILE* out = std::fopen(out_file, "wb");
    if (in != nullptr && out != nullptr) {
        char piece[256];
        bool line_start = true;
        // fgets returns at most 255 characters here, so a 300-character line arrives in two
        // pieces. Only a piece that follows a newline gets the prefix, which keeps the second one
        // from being marked in mid-line.
        while (std::fgets(piece, sizeof piece, in) != nullptr) {
            if (line_start)
                std::fputs("// ", out);
            std::fputs(piece, out);
            line_start = std::strchr(piece, '\n') != nullptr;
        }
    }
    if (in != nullptr)
        std::fclose(in);
    if (out != nullptr)
        std::fclose(out);
}

void not_reproducible() { fnotice(stderr, "The bug is not reproducible, so it is likely a hardware or OS problem.\n"); }

}  // namespace

// Compares sizes first, then blocks of up to 4096 bytes, each file using its own half of the
// buffer. A size of 10000 is read as 4096, 4096 and 1808 bytes. A file that cannot be opened gives
// false; two empty files give true.
bool files_identical(const char* first, const char* second)
{
    char* buffer = static_cast<char*>(malloc_or_exit(8192));
    int fd1 = open(first, O_RDONLY);
    int fd2 = open(second, O_RDONLY);
    bool identical = false;
    struct stat s1;
    struct stat s2;
    if (fd1 >= 0 && fd2 >= 0 && fstat(fd1, &s1) == 0 && fstat(fd2, &s2) == 0 && s1.st_size == s2.st_size) {
        identical = true;
        off_t left = s1.st_size;
        while (left > 0 && identical) {
            std::size_t block = left < 4096 ? static_cast<std::size_t>(left) : 4096;
            // A short read counts as a difference, so a file that shrinks meanwhile ends the loop.
            if (read(fd1, buffer, block) != static_cast<ssize_t>(block) ||
                read(fd2, buffer + 4096, block) != static_cast<ssize_t>(block) ||
                std::memcmp(buffer, buffer + 4096, block) != 0)
                identical = false;
            left -= static_cast<off_t>(block);
        }
    }
    if (fd1 >= 0)
        close(fd1);
    if (fd2 >= 0)
        close(fd2);
    std::free(buffer);
    return identical;
}

void generate_crash_reproducer(const char** arguments)
{
    // Standard input has already been consumed and cannot be read again for another attempt.
    if (spec_state.input_name == nullptr || std::strcmp(spec_state.input_name, "-") == 0)
        return;
    int count = 0;
    int output_index = -1;
    bool quiet = false;
    for (; arguments[count] != nullptr; ++count) {
        const char* argument = arguments[count];
        // -E leaves nothing further to preprocess, and the timings of -ftime-report would differ
        // from run to run.
        if (std::strcmp(argument, "-E") == 0 || std::strcmp(argument, "-ftime-report") == 0)
            return;
        // The prefix matches both "-o file" and "-ofile". A second match gives up, since only one
        // output can be redirected below.
        if (std::strncmp(argument, "-o", 2) == 0) {
            if (output_index >= 0)
                return;
            output_index = count;
        }
        if (std::strcmp(argument, "-quiet") == 0)
            quiet = true;
    }
    if (output_index < 0 || !quiet)
        return;

    // The copy leaves the caller's argument array unchanged. The extra slots hold the two added
    // options, a later -E and the ending null. The strings are borrowed, so only the array is
    // freed.
    auto** vector = static_cast<const char**>(malloc_or_exit((count + 5) * sizeof(const char*)));
    std::memcpy(vector, arguments, count * sizeof(const char*));
    // A fixed seed and dumps without addresses remove differences between runs that would make the
    // comparison fail.
    vector[count] = "-frandom-seed=0";
    vector[count + 1] = "-fdump-noaddr";
    vector[count + 2] = nullptr;
    if (std::strcmp(vector[output_index], "-o") == 0) {
        if (output_index + 1 < count)
            vector[output_index + 1] = "-";
    } else {
        vector[output_index] = "-o-";
    }

    char* out_files[attempt_count] = {};
    char* err_files[attempt_count] = {};
    bool reproduced = true;
    // Stops at the first attempt that does not crash. Slots not reached stay null, which the
    // cleanup loop tests for.
    for (int attempt = 0; attempt < attempt_count && reproduced; ++attempt) {
        out_files[attempt] = make_temporary_file(".out");
        err_files[attempt] = make_temporary_file(".err");
        bool last = attempt == attempt_count - 1;
        if (retry_crashed_command(vector, out_files[attempt], err_files[attempt], last, last) != ATTEMPT_ICE)
            reproduced = false;
    }
    // Only the first two attempts are compared, because the error file of the last one also holds
    // the configuration banner.
    if (reproduced && (!files_identical(out_files[0], out_files[1]) || !files_identical(err_files[0], err_files[1])))
        reproduced = false;
    if (!reproduced)
        not_reproducible();

    int kept = -1;
    if (reproduced) {
        int last = attempt_count - 1;
        // This overwrites the last attempt's output with its commented errors. The command line
        // and the preprocessed source are then appended, so the order of these steps is the layout
        // of the report.
        copy_commented_errors(err_files[last], out_files[last]);
        std::FILE* stream = std::fopen(out_files[last], "a+");
        if (stream != nullptr) {
            std::fputs("\n//", stream);
            for (int i = 0; vector[i] != nullptr; ++i)
                std::fprintf(stream, " %s", vector[i]);
            std::fputs("\n\n", stream);
            std::fclose(stream);
            // Takes the place of the ending null, after the command line has been printed without
            // it.
            vector[count + 2] = "-E";
            vector[count + 3] = nullptr;
            // Append mode is needed here, or the preprocessed source would replace the comments
            // already in the file.
            if (retry_crashed_command(vector, out_files[last], err_files[last], false, true) == ATTEMPT_SUCCESS) {
                fnotice(stderr, "Preprocessed source stored into %s file, please attach this to your bugreport.\n",
                        out_files[last]);
                kept = last;
            }
        }
    }
    for (int attempt = 0; attempt < attempt_count; ++attempt) {
        if (out_files[attempt] != nullptr && attempt != kept)
            unlink(out_files[attempt]);
        if (err_files[attempt] != nullptr)
            unlink(err_files[attempt]);
        std::free(out_files[attempt]);
        std::free(err_files[attempt]);
    }
    std::free(vector);
}
