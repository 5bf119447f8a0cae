/*
 * Supplies the POSIX routines behind pex_backend, which start a child process, connect its
 * descriptors and collect its exit status. Starting a child goes through vfork, after which
 * prepare_and_exec moves the descriptors into place and execs. A failure before or at exec comes
 * back as a small record through a close-on-exec pipe, so the parent can tell a failed start from
 * a running program. The vfork child borrows the parent's memory, so it leaves by _exit and the
 * parent restores environ afterwards.
 */
#include "support/pex_backend.h"

#include "support/alloc_or_exit.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// What the child sends back through the report pipe when it fails before exec.
struct child_failure_report {
    // Points at a string literal; the address stays meaningful to the parent because the vfork
    // child runs in the parent's address space.
    const char* step;
    int error_number;
};
// An 8-byte pointer, a 4-byte int and 4 bytes of padding. A pipe write this small is atomic, so
// the record is never split.
static_assert(sizeof(child_failure_report) == 16);

constexpr int vfork_attempts = 4;

int pex_posix_open_read(pex_pipeline*, const char* name, int) { return open(name, O_RDONLY); }

int pex_posix_open_write(pex_pipeline*, const char* name, int, int append)
{
    return open(name, O_WRONLY | O_CREAT | (append != 0 ? O_APPEND : O_TRUNC), 0666);
}

int pex_posix_close(pex_pipeline*, int descriptor) { return close(descriptor); }

int pex_posix_pipe(pex_pipeline*, int* descriptors, int) { return pipe(descriptors); }

std::FILE* pex_posix_read_stream(pex_pipeline*, int descriptor, int) { return fdopen(descriptor, "r"); }

std::FILE* pex_posix_write_stream(pex_pipeline*, int descriptor, int)
{
    // Children started later must not inherit this write end: while one held it open, the reader
    // of the pipe would see no end of file.
    if (fcntl(descriptor, F_SETFD, FD_CLOEXEC) < 0)
        return nullptr;
    return fdopen(descriptor, "w");
}

void pex_posix_cleanup(pex_pipeline*) {}

// Uses raw write rather than stdio, whose buffers a vfork child would share with its parent. A
// short write advances through the text and continues with the rest.
bool write_whole(int descriptor, const char* text)
{
    std::size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t written = write(descriptor, text, length);
        if (written <= 0)
            return false;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// Runs in the child of vfork: only rearranges descriptors, sets the
// environment pointer and execs. Returns the failed step.
const char* prepare_and_exec(int flags, const char* program, char* const* argv, char* const* environment, int in,
                             int out, int err, int to_close, int report_read_end)
{
    if (report_read_end >= 0)
        close(report_read_end);
    const int targets[3] = {0, 1, 2};
    const int sources[3] = {in, out, err};
    for (int i = 0; i < 3; ++i) {
        // A descriptor already in place must be skipped, since the close below would otherwise
        // shut the standard stream itself.
        if (sources[i] == targets[i])
            continue;
        if (dup2(sources[i], targets[i]) < 0)
            return "dup2";
        if (close(sources[i]) < 0)
            return "close";
    }
    if (to_close >= 0 && close(to_close) < 0)
        return "close";
    // Has to follow the loop: descriptor 1 is the child's final output only now, and this replaces
    // whatever err put on descriptor 2.
    if ((flags & PEX_STDERR_INTO_STDOUT) != 0 && dup2(1, 2) < 0)
        return "dup2";
    // This store also changes the parent's environ, which pex_posix_start_child puts back. It
    // precedes execvp so that the search uses "PATH" from the new environment.
    if (environment != nullptr)
        environ = const_cast<char**>(environment);
    if ((flags & PEX_SEARCH_PATH) != 0) {
        execvp(program, argv);
        return "execvp";
    }
    execv(program, argv);
    return "execv";
}

// Falls back to a message on standard error when the pipe is absent or the write to it fails. The
// parent sees exit status 255 for -1 and 254 for -2, the latter when even the message could not be
// written.
[[noreturn]] void report_child_failure(const pex_pipeline* pipeline, const char* program, const char* step, int error,
                                       int report_write_end)
{
    child_failure_report report{step, error};
    if (report_write_end >= 0 && write(report_write_end, &report, sizeof report) == sizeof report)
        _exit(-1);
    bool written = write_whole(2, pipeline->program_name) && write_whole(2, ": error trying to exec '") &&
                   write_whole(2, program) && write_whole(2, "': ") && write_whole(2, step) && write_whole(2, ": ") &&
                   write_whole(2, errno_text(error)) && write_whole(2, "\n");
    _exit(written ? -1 : -2);
}

// True only for a complete record. A successful exec closes the child's write end, so read returns
// 0 and the result is false, meaning the program started.
bool read_report(int descriptor, child_failure_report* report)
{
    ssize_t got;
    do
        got = read(descriptor, report, sizeof *report);
    while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof *report);
}

pid_t pex_posix_start_child(pex_pipeline* pipeline, int flags, const char* program, char* const* argv,
                            char* const* environment, int in, int out, int err, int to_close, const char** message,
                            int* error_number)
{
    int report_pipe[2] = {-1, -1};
    // Without a pipe the start still goes ahead; both ends stay -1 and the child reports its
    // failures on standard error instead.
    if (pipe2(report_pipe, O_CLOEXEC) < 0)
        report_pipe[0] = report_pipe[1] = -1;
    char** saved_environment = environ;

    pid_t pid = -1;
    unsigned pause = 1;
    for (int attempt = 0; attempt < vfork_attempts; ++attempt) {
        pid = vfork();
        if (pid >= 0)
            break;
        sleep(pause);
        pause *= 2;
    }
    if (pid < 0) {
        // Saved first because the close calls below may overwrite errno.
        int error = errno;
        if (report_pipe[0] >= 0) {
            close(report_pipe[0]);
            close(report_pipe[1]);
        }
        *error_number = error;
        *message = "vfork";
        return -1;
    }
    if (pid == 0) {
        const char* step = prepare_and_exec(flags, program, argv, environment, in, out, err, to_close, report_pipe[0]);
        report_child_failure(pipeline, program, step, errno, report_pipe[1]);
    }

    environ = saved_environment;
    child_failure_report report{};
    bool reported = false;
    if (report_pipe[0] >= 0) {
        // The parent's own write end must go before the read, or the read would never reach end of
        // file after a successful exec.
        close(report_pipe[1]);
        reported = read_report(report_pipe[0], &report);
        close(report_pipe[0]);
    }
    // Once the child is running, the parent drops its copies of the redirected descriptors; after
    // a reported failure they are left open.
    if (!reported) {
        const int standard[3] = {0, 1, 2};
        const int descriptors[3] = {in, out, err};
        for (int i = 0; i < 3 && !reported; ++i) {
            if (descriptors[i] != standard[i] && close(descriptors[i]) < 0) {
                report = {"close", errno};
                reported = true;
            }
        }
    }
    if (reported) {
        // The child ended before or at exec; reap it so no zombie is left.
        int ignored_status;
        while (waitpid(pid, &ignored_status, 0) < 0 && errno == EINTR) {
        }
        *error_number = report.error_number;
        *message = report.step;
        return -1;
    }
    return pid;
}

pid_t pex_posix_wait(pex_pipeline*, pid_t pid, int* status, pex_child_times* times, int done, const char** message,
                     int* error_number)
{
    // The child is asked to terminate but is still waited for below, so its process entry is
    // released.
    if (done != 0)
        kill(pid, SIGTERM);
    pid_t result;
    if (times == nullptr) {
        do
            result = waitpid(pid, status, 0);
        while (result < 0 && errno == EINTR);
    } else {
        // Zeroed so that a failed wait4 stores zero times rather than indeterminate values.
        rusage usage{};
        do
            result = wait4(pid, status, 0, &usage);
        while (result < 0 && errno == EINTR);
        times->user_seconds = static_cast<unsigned long>(usage.ru_utime.tv_sec);
        times->user_microseconds = static_cast<unsigned long>(usage.ru_utime.tv_usec);
        times->system_seconds = static_cast<unsigned long>(usage.ru_stime.tv_sec);
        times->system_microseconds = static_cast<unsigned long>(usage.ru_stime.tv_usec);
    }
    if (result < 0) {
        *error_number = errno;
        *message = "wait";
        return -1;
    }
    return 0;
}

}  // namespace

// The initialisers are positional, so their order must match the member order of pex_backend.
const pex_backend pex_posix_backend = {
    pex_posix_open_read, pex_posix_open_write,  pex_posix_start_child,  pex_posix_close,   pex_posix_wait,
    pex_posix_pipe,      pex_posix_read_stream, pex_posix_write_stream, pex_posix_cleanup,
};
