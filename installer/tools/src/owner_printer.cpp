/*
 * Prints the numeric user id that owns the given path; stat() follows symbolic links, so a link
 * shows its target's owner.
 */
#include "tools/owner_printer.h"

#include <cstdio>
#include <sys/stat.h>

namespace galdren {

int run_printowner(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("gscript-printowner: requires a path or file\n", stderr);
        return 1;
    }
    struct stat status;
    if (stat(argv[1], &status) != 0) {
        std::perror("gscript-printowner: stat");
        return 1;
    }
    // Flushing here lets a failed write reach the exit status.
    if (std::printf("%d\n", static_cast<int>(status.st_uid)) < 0 || std::fflush(stdout) != 0) {
        std::perror("gscript-printowner: write");
        return 1;
    }
    return 0;
}

}  // namespace galdren
