// Shows the acctmisc helpers at work on sample account files:
//   acctmisc-demo SHADOW LOGIN_DEFS SUBUID SCRATCH_DIR
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "acct-tools/getdef.h"
#include "acct-tools/log.h"
#include "acct-tools/subordinate_ids.h"
#include "acctmisc/acctmisc.h"

namespace {

void show_shadow_file(const char* path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const struct spwd* entry = sgetspent(line.c_str());
        if (!entry) {
            std::printf("  %-40s not a valid shadow entry\n", line.c_str());
            continue;
        }
        char changed[16];
        char expires[16];
        date_to_str(sizeof changed, changed, entry->sp_lstchg < 0 ? -1 : entry->sp_lstchg * 86400);
        date_to_str(sizeof expires, expires, entry->sp_expire < 0 ? -1 : entry->sp_expire * 86400);
        std::printf("  %-10s changed %-10s expires %-10s\n", entry->sp_namp, changed, expires);
    }
}

int make_tree(const std::string& root)
{
    for (const char* dir : {"", "/docs", "/docs/old", "/.cache"}) {
        if (mkdir((root + dir).c_str(), 0700) != 0)
            return -1;
    }
    std::ofstream(root + "/docs/old/letter.txt") << "hello\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: acctmisc-demo SHADOW LOGIN_DEFS SUBUID SCRATCH_DIR\n");
        return 2;
    }
    log_set_progname("acctmisc-demo");

    std::printf("shadow entries of %s:\n", argv[1]);
    show_shadow_file(argv[1]);

    getdef_set_file(argv[2]);
    sub_uid_set_file(argv[3]);
    uid_t start = 0;
    unsigned long count = 0;
    if (find_new_sub_uids(&start, &count) == 0)
        std::printf("next subordinate UID range: %lu-%lu\n", static_cast<unsigned long>(start),
                    static_cast<unsigned long>(start) + count - 1);

    const std::string home = std::string(argv[4]) + "/home-of-leaver";
    if (make_tree(home) != 0) {
        std::perror("acctmisc-demo: mkdir");
        return 1;
    }
    const int removed = remove_tree(home.c_str(), true);
    struct stat status;
    std::printf("removed %s: %s\n", home.c_str(), removed == 0 && stat(home.c_str(), &status) != 0 ? "yes" : "no");
    return removed == 0 ? 0 : 1;
}
