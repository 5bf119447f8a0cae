/*
 * Runs the configured strip program on one file in a child process and waits for it, returning
 * true only if the child exits with status 0.
 */
#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"
#include "install/install_program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

bool run_strip(const char* dst_name)
{
    // Buffered output must be written once, not by both processes.
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child < 0) {
        diag_error(0, errno, "%s", translate("fork system call failed"));
        return false;
    }
    if (child == 0) {
        const char* program = install_config.strip_program;
        char* argument = nullptr;
        // A leading dash would be read as an option. "-x" becomes "./-x", and the 3 extra bytes
        // hold "./" and the terminating NUL.
        if (dst_name[0] == '-') {
            argument = static_cast<char*>(alloc_or_die(strlen(dst_name) + 3));
            strcpy(argument, "./");
            strcat(argument, dst_name);
        }
        execlp(program, program, argument ? argument : dst_name, static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit skips stdio flushing, hence the explicit fflush;
        // the parent then sees status 1 and adds its own message.
        diag_error(0, errno, translate("cannot run %s"), quote_styled(QS_SHELL_ESCAPE_ALWAYS, program));
        fflush(stderr);
        _exit(1);
    }
    int status;
    while (waitpid(child, &status, 0) < 0) {
        // A signal may interrupt the wait, so EINTR just retries.
        if (errno != EINTR) {
            diag_error(0, errno, "%s", translate("waiting for strip"));
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        diag_error(0, 0, "%s", translate("strip process terminated abnormally"));
        return false;
    }
    return true;
}
