/*
 * Asks before a destination is replaced, prints the "source -> destination" line and reads the
 * process umask. confirm_overwrite words its question by whether the file is writable and how it
 * would be replaced, then returns the user's answer.
 */
#include "fileutils/diag.h"
#include "fileutils/full_io.h"
#include "fileutils/mode_edit.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"
#include "fileutils/yes_no.h"
#include "install/copy_engine.h"
#include "install/copy_options.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

mode_t current_umask()
{
    static bool known = false;
    static mode_t mask = 0;
    if (!known) {
        // umask can be read only by setting it, so it is cleared and put straight back. The result
        // is kept, and later changes to the mask go unnoticed.
        mask = umask(0);
        umask(mask);
        known = true;
    }
    return mask;
}

bool confirm_overwrite(const copy_options* co, const char* dst_name, int dst_dirfd, const char* dst_relname,
                       const struct stat* dst_status)
{
    const char* quoted = quote_styled(QS_SHELL_ESCAPE_ALWAYS, dst_name);
    // Pending output must appear before the question, which goes to stderr.
    fflush(stdout);
    if (S_ISLNK(dst_status->st_mode) || can_write_anything() ||
        faccessat(dst_dirfd, dst_relname, W_OK, AT_EACCESS) == 0) {
        fprintf(stderr, translate("%s: overwrite %s? "), program_short_name(), quoted);
    } else {
        char letters[12];
        mode_letters(dst_status->st_mode, letters);
        // Cuts the string after the type and nine permission letters; letters + 1 then skips the
        // type. A regular file with 0644 shows as "0644 (rw-r--r--)".
        letters[10] = '\0';
        unsigned long mode = dst_status->st_mode & 07777;
        if (co->moving || co->unlink_before_open || co->unlink_after_open_failure)
            fprintf(stderr, translate("%s: replace %s, overriding mode %04lo (%s)? "), program_short_name(), quoted,
                    mode, letters + 1);
        else
            fprintf(stderr, translate("%s: unwritable %s (mode %04lo, %s); try anyway? "), program_short_name(), quoted,
                    mode, letters + 1);
    }
    return answer_is_yes();
}

void report_copy_verbose(const char* src_name, const char* dst_name, const char* backup_name)
{
    // Both names are needed in one printf call, so each gets its own quoting slot; a shared one
    // would be overwritten.
    printf("%s -> %s", quote_slot_styled(0, QS_SHELL_ESCAPE_ALWAYS, src_name),
           quote_slot_styled(1, QS_SHELL_ESCAPE_ALWAYS, dst_name));
    if (backup_name)
        printf(translate(" (backup: %s)"), quote_styled(QS_SHELL_ESCAPE_ALWAYS, backup_name));
    putchar('\n');
}
