/*
 * Gives a copy_options its starting values from the effective user id and checks that its fields
 * agree. copy_path runs valid_options before each copy, and a failed check aborts the process.
 */
#include "install/copy_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

void copy_options_init(copy_options* co)
{
    memset(co, 0, sizeof *co);
    bool root = geteuid() == 0;
    co->chown_allowed = root;
    co->owner_override_allowed = root;
    // Zero is taken as a rename that worked, so the cleared value would mislead; this must follow
    // the memset.
    co->rename_result = -1;
}

bool owner_change_failure_ok(const copy_options* co)
{
    // Reads errno, so call it straight after the failed change.
    return (errno == EPERM || errno == EINVAL) && !co->chown_allowed;
}

namespace {

void check(bool condition, const char* text)
{
    if (condition)
        return;
    // abort need not flush buffered output, so it is written out first.
    fflush(stdout);
    fprintf(stderr, "src/copy: valid_options: Assertion '%s' failed.\n", text);
    abort();
}

}  // namespace

void valid_options(const copy_options* co)
{
    check(co->backup_type <= numbered_backups, "co->backup_type <= numbered_backups");
    check(co->sparse_mode == SPARSE_NEVER || co->sparse_mode == SPARSE_AUTO || co->sparse_mode == SPARSE_ALWAYS,
          "co->sparse_mode == SPARSE_NEVER || co->sparse_mode == SPARSE_AUTO || "
          "co->sparse_mode == SPARSE_ALWAYS");
    check(co->reflink_mode >= REFLINK_NEVER && co->reflink_mode <= REFLINK_ALWAYS,
          "VALID_REFLINK_MODE (co->reflink_mode)");
    check(!(co->hard_link && co->symbolic_link), "!(co->hard_link && co->symbolic_link)");
    // A required reflink goes with SPARSE_AUTO alone.
    check(!(co->reflink_mode == REFLINK_ALWAYS && co->sparse_mode != SPARSE_AUTO),
          "! (co->reflink_mode == REFLINK_ALWAYS && co->sparse_mode != SPARSE_AUTO)");
}
