/*
 * Lets work change the current directory and come back to the starting one afterwards.
 * savewd_chdir first saves the start through savewd_save, normally as an open descriptor that
 * savewd_restore returns to with fchdir. If the start cannot be opened for lack of access or
 * because it is stale, a child process does the work instead, and savewd_restore ends the child
 * or, in the parent, collects its status. The record's phase tells which member of val is in use.
 * Calls run in the order reset, any number of chdir and restore, then finish.
 */
#include "fileutils/savewd.h"

#include "fileutils/safe_fd.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void program_error(const char* function, const char* condition)
{
    fflush(stdout);
    fprintf(stderr, "lib/savewd: %s: Assertion '%s' failed.\n", function, condition);
    abort();
}

// true when the work was handed to a child (in the parent).
bool savewd_save(savewd_record* wd)
{
    if (wd->phase == SAVEWD_FRESH) {
        int fd = open_safe_fd(".", O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd >= 0) {
            wd->phase = SAVEWD_HAVE_FD;
            wd->val.dir_fd = fd;
            return false;
        }
        // Just these two errors lead to the child process. Any other marks the record failed, and
        // savewd_restore will report the saved errno.
        if (errno != EACCES && errno != ESTALE) {
            wd->phase = SAVEWD_FAILED;
            wd->val.saved_errno = errno;
            return false;
        }
        wd->phase = SAVEWD_FORKING;
        wd->val.child = -1;
    }
    if (wd->phase == SAVEWD_FORKING && wd->val.child < 0) {
        // Buffered output must not be written twice, by both processes.
        fflush(stdout);
        fflush(stderr);
        pid_t child = fork();
        if (child < 0) {
            wd->phase = SAVEWD_FAILED;
            wd->val.saved_errno = errno;
            return false;
        }
        // Both processes pass here: the child stores 0 and goes on with the work, while the parent
        // stores the child's id and returns true.
        wd->val.child = child;
        return child > 0;
    }
    return false;
}

}  // namespace

void savewd_reset(savewd_record* wd) { wd->phase = SAVEWD_FRESH; }

int savewd_error(const savewd_record* wd) { return wd->phase == SAVEWD_FAILED ? wd->val.saved_errno : 0; }

// Returns 0 when this process may go on, -1 on failure, and -2 in a parent whose child does the
// work. With open_result the caller receives the descriptor and errno of the open, and owns that
// descriptor unless the result is -2.
int savewd_chdir(savewd_record* wd, const char* dir, int options, int open_result[2])
{
    int fd = -1;
    int result = 0;
    if (open_result || (options & SAVEWD_CHDIR_NOFOLLOW)) {
        fd = open(dir, O_PATH | O_DIRECTORY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC |
                           ((options & SAVEWD_CHDIR_NOFOLLOW) ? O_NOFOLLOW : 0));
        if (open_result) {
            open_result[0] = fd;
            open_result[1] = errno;
        }
        // EACCES is not final, because the plain chdir below gets a try of its own.
        if (fd < 0 && errno != EACCES)
            result = -1;
    }
    // With SAVEWD_CHDIR_SKIP_READABLE an opened directory is enough: the process stays where it is
    // and no start is saved.
    if (result == 0 && !(fd >= 0 && (options & SAVEWD_CHDIR_SKIP_READABLE))) {
        if (savewd_save(wd)) {
            result = -2;
            if (open_result) {
                open_result[0] = -1;
                // Clearing the pointer makes the parent close fd below, since its caller has just
                // been told there is none.
                open_result = nullptr;
            }
        } else {
            result = fd >= 0 ? fchdir(fd) : chdir(dir);
            if (result == 0) {
                if (wd->phase == SAVEWD_HAVE_FD)
                    wd->phase = SAVEWD_CHANGED;
                else if (wd->phase == SAVEWD_FORKING && wd->val.child != 0)
                    program_error("savewd_chdir", "wd->val.child == 0");
            }
        }
    }
    if (fd >= 0 && !open_result) {
        int saved = errno;
        close(fd);
        errno = saved;
    }
    return result;
}

// The status matters just in a worker child, which exits with it. The parent returns what the
// child left, so 3 passed there comes back as 3 here.
int savewd_restore(savewd_record* wd, int status)
{
    switch (wd->phase) {
    case SAVEWD_FRESH:
    case SAVEWD_HAVE_FD:
        return 0;
    case SAVEWD_CHANGED:
        if (fchdir(wd->val.dir_fd) == 0) {
            wd->phase = SAVEWD_HAVE_FD;
            return 0;
        } else {
            // dir_fd and saved_errno belong to the same val, so the error is stored after the
            // descriptor has been closed.
            int error = errno;
            close(wd->val.dir_fd);
            wd->phase = SAVEWD_FAILED;
            wd->val.saved_errno = error;
        }
        [[fallthrough]];
    case SAVEWD_FAILED:
        errno = wd->val.saved_errno;
        return -1;
    case SAVEWD_FORKING:
        if (wd->val.child == 0) {
            // The worker's own messages must not be lost.
            fflush(stdout);
            fflush(stderr);
            _exit(status);
        }
        if (wd->val.child > 0) {
            int child_status;
            while (waitpid(wd->val.child, &child_status, 0) < 0) {
                // A signal handler may interrupt the wait, which is then repeated. Other errors
                // forget the child.
                if (errno != EINTR) {
                    wd->val.child = -1;
                    return -1;
                }
            }
            wd->val.child = -1;
            // A child killed by a signal passes that signal on to the parent, so an interrupt
            // stops both.
            if (WIFSIGNALED(child_status))
                raise(WTERMSIG(child_status));
            return WEXITSTATUS(child_status);
        }
        return 0;
    default:
        program_error("savewd_restore", "0");
    }
}

void savewd_finish(savewd_record* wd)
{
    switch (wd->phase) {
    case SAVEWD_HAVE_FD:
    case SAVEWD_CHANGED:
        close(wd->val.dir_fd);
        break;
    case SAVEWD_FORKING:
        // A child must have been waited for by savewd_restore before this call.
        if (wd->val.child >= 0)
            program_error("savewd_finish", "wd->val.child < 0");
        break;
    case SAVEWD_FRESH:
    case SAVEWD_FAILED:
        break;
    default:
        program_error("savewd_finish", "0");
    }
    wd->phase = SAVEWD_DONE;
}

int savewd_for_each_file(int count, char** names, savewd_action action, void* argument)
{
    savewd_record wd;
    savewd_reset(&wd);
    int status = 0;
    // Names after the last relative one do not need the starting directory. For "a", "/b", "c",
    // "/d" this becomes 2.
    int last_relative = -1;
    for (int i = 0; i < count; i++)
        if (names[i][0] != '/')
            last_relative = i;
    int i = 0;
    for (; i < last_relative; i++) {
        // While a child is at work the parent skips the action, because the child runs this same
        // loop for those names.
        if (!(wd.phase == SAVEWD_FORKING && wd.val.child > 0)) {
            int s = action(names[i], &wd, argument);
            if (s > status)
                status = s;
        }
        // Going back is put off until a relative name follows. In the example "a" and "/b" run
        // without a return between them, and the start is restored before "c".
        if (names[i + 1][0] != '/') {
            int s = savewd_restore(&wd, status);
            if (s > status)
                status = s;
        }
    }
    // The name at last_relative is relative, so the loop's last pass has restored and no child is
    // left.
    savewd_finish(&wd);
    for (; i < count; i++) {
        int s = action(names[i], &wd, argument);
        if (s > status)
            status = s;
    }
    return status;
}
