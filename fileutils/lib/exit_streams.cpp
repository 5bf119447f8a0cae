#include "fileutils/exit_streams.h"

#include "fileutils/diag.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"
#include "stream_internals.h"

#include <cerrno>
#include <unistd.h>

namespace {

const char* stdout_close_file_name;
const char* stdin_close_file_name;
bool stdout_close_ignore_broken_pipe;

void report_close_failure(const char* file_name, const char* message)
{
    if (file_name)
        diag_error(0, errno, "%s: %s", quote_with_colon(file_name), translate(message));
    else
        diag_error(0, errno, "%s", translate(message));
}

}  // namespace

void stdout_close_file_name_set(const char* file_name) { stdout_close_file_name = file_name; }

void stdin_close_file_name_set(const char* file_name) { stdin_close_file_name = file_name; }

void stdout_close_ignore_epipe(bool ignore) { stdout_close_ignore_broken_pipe = ignore; }

int close_stream_checked(FILE* stream)
{
    const bool some_pending = stream_pending_output(stream) != 0;
    const bool prev_fail = ferror(stream) != 0;
    const bool fclose_fail = fclose(stream) != 0;
    if (prev_fail || (fclose_fail && (some_pending || errno != EBADF))) {
        if (!fclose_fail)
            errno = 0;
        return EOF;
    }
    return 0;
}

void stdout_close_at_exit()
{
    if (close_stream_checked(stdout) != 0 && !(stdout_close_ignore_broken_pipe && errno == EPIPE)) {
        report_close_failure(stdout_close_file_name, "write error");
        _exit(failure_exit_status);
    }
    if (close_stream_checked(stderr) != 0)
        _exit(failure_exit_status);
}

void stdin_close_at_exit()
{
    bool failed = false;
    if (stream_unread_input(stdin) != 0 && lseek(fileno(stdin), 0, SEEK_CUR) != -1 && fflush(stdin) != 0)
        failed = true;
    if (close_stream_checked(stdin) != 0)
        failed = true;
    if (failed)
        report_close_failure(stdin_close_file_name, "error closing file");
    stdout_close_at_exit();
    if (failed)
        _exit(failure_exit_status);
}
