#include "fileutils/diag.h"

#include "fileutils/format.h"
#include "fileutils/translate.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The thread-safe lookup that fails for numbers without a text.
extern "C" int __xpg_strerror_r(int errnum, char* buffer, size_t size);

int failure_exit_status = 1;
unsigned diag_error_count = 0;
bool diag_one_per_line = false;

namespace {

int xsi_strerror_r(int errnum, char* buffer, size_t size) { return __xpg_strerror_r(errnum, buffer, size); }

const char* last_file_name;
unsigned last_line;

void flush_stdout_if_open()
{
    if (fcntl(STDOUT_FILENO, F_GETFL) >= 0)
        fflush(stdout);
}

bool same_place_as_last(const char* file_name, unsigned line)
{
    if (line != last_line)
        return false;
    if (file_name == last_file_name)
        return true;
    return file_name && last_file_name && strcmp(file_name, last_file_name) == 0;
}

}  // namespace

void print_errno_suffix(int errnum)
{
    char buffer[1024];
    const char* text = buffer;
    if (xsi_strerror_r(errnum, buffer, sizeof buffer) != 0)
        text = translate("Unknown system error");
    fprintf(stderr, ": %s", text);
}

void finish_diagnostic(int status, int errnum, const char* format, va_list args)
{
    stream_vprintf(stderr, format, args);
    ++diag_error_count;
    if (errnum)
        print_errno_suffix(errnum);
    putc('\n', stderr);
    fflush(stderr);
    if (status)
        exit(status);
}

void diag_error(int status, int errnum, const char* format, ...)
{
    flush_stdout_if_open();
    fprintf(stderr, "%s: ", program_short_name());
    va_list args;
    va_start(args, format);
    finish_diagnostic(status, errnum, format, args);
    va_end(args);
}

void diag_error_at_line(int status, int errnum, const char* file_name, unsigned line, const char* format, ...)
{
    if (diag_one_per_line) {
        if (same_place_as_last(file_name, line))
            return;
        last_file_name = file_name;
        last_line = line;
    }
    flush_stdout_if_open();
    fprintf(stderr, "%s:", program_short_name());
    if (file_name)
        fprintf(stderr, "%s:%u: ", file_name, line);
    else
        putc(' ', stderr);
    va_list args;
    va_start(args, format);
    finish_diagnostic(status, errnum, format, args);
    va_end(args);
}

void diag_error_at_line_va(int status, int errnum, const char* file_name, unsigned line, const char* format,
                           va_list args)
{
    char* message = format_alloc_or_die(format, args);
    if (!message) {
        diag_error(0, errno, "%s", translate("unable to display error message"));
        abort();
    }
    if (file_name)
        diag_error_at_line(status, errnum, file_name, line, "%s", message);
    else
        diag_error(status, errnum, "%s", message);
    free(message);
}

void diag_error_va(int status, int errnum, const char* format, va_list args)
{
    diag_error_at_line_va(status, errnum, nullptr, 0, format, args);
}

void die_memory_exhausted()
{
    diag_error(failure_exit_status, 0, "%s", translate("memory exhausted"));
    abort();
}

void free_keep_errno(void* block)
{
    int saved = errno;
    free(block);
    errno = saved;
}
