// Drives the diagnostics and the exit-time stream checks from the command
// line, for the whole-program checks in diag_streams_test.sh.
#include "fileutils/diag.h"
#include "fileutils/exit_streams.h"
#include "fileutils/quote.h"
#include "fileutils/version_text.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libintl.h>

namespace {

// Packs its arguments into a va_list, the form diag_error_va takes. The error number is fixed at
// 0, so no errno text is asked for.
void report_va(int status, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    diag_error_va(status, 0, format, args);
    va_end(args);
}

}  // namespace

int main(int argc, char** argv)
{
    record_program_name(argv[0]);
    setlocale(LC_ALL, "");
    // A missing command and an unknown one both end with status 64.
    if (argc < 2)
        return 64;
    const char* command = argv[1];
    const char* arg = argc > 2 ? argv[2] : "";

    // Handled before the stdout handler is registered, so only the stdin one runs at exit. One
    // character is read and the rest is left for that handler; empty input gives status 3.
    if (strcmp(command, "stdin") == 0) {
        atexit(stdin_close_at_exit);
        if (getchar() == EOF)
            return 3;
        return 0;
    }
    // Registered before anything is printed, so output still buffered when main returns is dealt
    // with at exit.
    atexit(stdout_close_at_exit);
    if (strcmp(command, "print") == 0) {
        // The write result isn't looked at here: main returns 0, and a failure has to show up in
        // the exit handler.
        failure_exit_status = argc > 3 ? atoi(argv[3]) : 1;
        fputs(arg, stdout);
        return 0;
    }
    // The text may still sit in stdout's buffer when the error is reported, so the order of the
    // two in a shared output shows whether stdout was flushed first.
    if (strcmp(command, "print-then-error") == 0) {
        fputs(arg, stdout);
        diag_error(0, ENOENT, "cannot open %s", quote_name("a file"));
        return 0;
    }
    if (strcmp(command, "errno") == 0) {
        diag_error(0, atoi(arg), "failed");
        return 0;
    }
    if (strcmp(command, "status") == 0) {
        puts("before");
        // Status 0 is the case in which the call is expected to come back and main returns
        // normally.
        diag_error(atoi(arg), 0, "fatal %d", 7);
        return 0;
    }
    if (strcmp(command, "at-line") == 0) {
        // A missing argument passes a null file name, which arg can't express because it is then
        // the empty string.
        diag_error_at_line(0, 0, argc > 2 ? arg : nullptr, 12, "at %s", "line");
        return 0;
    }
    if (strcmp(command, "one-per-line") == 0) {
        diag_one_per_line = true;
        diag_error_at_line(0, 0, "f", 1, "first");
        diag_error_at_line(0, 0, "f", 1, "dropped");
        diag_error_at_line(0, 0, "f", 2, "second");
        printf("%u\n", diag_error_count);
        return 0;
    }
    if (strcmp(command, "va") == 0) {
        report_va(0, "%s=%d", "answer", 42);
        report_va(0, "%s%s", "joined", "!");
        // %y is no valid conversion, so this shows what is reported when formatting fails.
        report_va(0, "%y");
        return 0;
    }
    if (strcmp(command, "name") == 0) {
        printf("%s\n%s\n", program_name_str, program_short_name());
        diag_error(0, 0, "here");
        return 0;
    }
    if (strcmp(command, "version") == 0) {
        static const char* const authors[] = {"A1", "A2", "A3", "A4",  "A5",  "A6",
                                              "A7", "A8", "A9", "A10", "A11", nullptr};
        // The table has eleven names, so counts from 0 to 11 can be tried.
        int count = atoi(arg);
        print_version_n(stdout, argc > 3 ? argv[3] : nullptr, "VAM trindle", "9.4", authors, count);
        return 0;
    }
    if (strcmp(command, "version-list") == 0) {
        static const char* const authors[] = {"One", "Two", nullptr};
        print_version_list(stdout, "probe", "VAM trindle", "9.4", authors);
        print_version(stdout, nullptr, "VAM trindle", "9.4", "Solo", nullptr);
        return 0;
    }
    if (strcmp(command, "bugs") == 0) {
        print_bug_address();
        return 0;
    }
    if (strcmp(command, "translated") == 0) {
        // The domain has to be bound and selected before the calls below look up their
        // translations.
        bindtextdomain("probe", arg);
        textdomain("probe");
        // Both quoted strings must be alive when printf runs, hence a slot of its own for the
        // second.
        printf("%s %s %s\n", quote_name("x"), quote_slot_styled(1, QS_CLOCALE, "y"),
               author_name_display("Francois", "François"));
        return 0;
    }
    if (strcmp(command, "author") == 0) {
        puts(author_name_display("Francois", "François"));
        return 0;
    }
    return 64;
}
