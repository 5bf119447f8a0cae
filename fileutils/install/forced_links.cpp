/*
 * Creates hard and symbolic links, replacing an existing destination without a moment in which its
 * name is absent. A direct attempt comes first; if it fails with EEXIST and replacement is
 * allowed, the link is made under a temporary name in the same directory and renamed over the
 * destination. Both kinds of link share that second path and differ in the probe that creates the
 * temporary and in its cleanup. Results are 0 for a direct link, -1 for a replacement and a
 * positive errno value for failure, which make_hard_link turns into a bool and messages.
 */
#include "fileutils/diag.h"
#include "fileutils/file_names.h"
#include "fileutils/quote.h"
#include "fileutils/temp_name.h"
#include "fileutils/translate.h"
#include "install/inode_map.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Carries the arguments through the untyped pointer of the temporary name search. symlink_attempt
// reads only dst_dirfd and target; link_attempt reads the rest and dst_dirfd.
struct link_arguments {
    int src_dirfd;
    const char* src;
    int dst_dirfd;
    int flags;
    const char* target;
};

int link_attempt(char* candidate, void* argument)
{
    link_arguments* a = static_cast<link_arguments*>(argument);
    return linkat(a->src_dirfd, a->src, a->dst_dirfd, candidate, a->flags);
}

int symlink_attempt(char* candidate, void* argument)
{
    link_arguments* a = static_cast<link_arguments*>(argument);
    return symlinkat(a->target, a->dst_dirfd, candidate);
}

constexpr size_t local_template_size = 256;

// The temporary template beside dst: its directory part and "CuXXXXXX".
char* build_template(const char* dst, char* local)
{
    // For "a/b/file" the directory part is 4 bytes, giving "a/b/CuXXXXXX" in 13 bytes; the 9
    // covers eight characters and the NUL. Staying in that directory keeps the later rename within
    // one file system.
    size_t dir_length = last_name_component(dst) - dst;
    char* buffer = local;
    // A directory part of up to 247 bytes fits the caller's array. Beyond that the buffer comes
    // from malloc, and the caller frees it when it differs from local.
    if (dir_length + 9 > local_template_size) {
        buffer = static_cast<char*>(malloc(dir_length + 9));
        if (!buffer)
            return nullptr;
    }
    memcpy(buffer, dst, dir_length);
    memcpy(buffer + dir_length, "CuXXXXXX", 9);
    return buffer;
}

int force_through_temporary(link_arguments* arguments, temp_name_probe probe, const char* dst, bool remove_after_rename)
{
    char local[local_template_size];
    char* name_template = build_template(dst, local);
    if (!name_template)
        return errno;
    int result;
    if (temp_name_try_len(name_template, 0, arguments, probe, 6) < 0) {
        result = errno;
    } else {
        bool renamed = renameat(arguments->dst_dirfd, name_template, arguments->dst_dirfd, dst) == 0;
        // errno is saved before unlinkat, which may overwrite it.
        result = renamed ? -1 : errno;
        // If dst is already a hard link to the same file, rename succeeds but does nothing and
        // leaves the temporary name in place, so hard links request this removal. After an
        // ordinary rename the name is gone and the ignored unlinkat just fails. A new symbolic
        // link is its own inode, so only a failed rename leaves it behind.
        if (remove_after_rename || !renamed)
            unlinkat(arguments->dst_dirfd, name_template, 0);
    }
    if (name_template != local)
        free(name_template);
    return result;
}

}  // namespace

// A negative earlier_error means no attempt was made yet. Otherwise it is taken as the result of
// the caller's own attempt: 0 is returned at once, and EEXIST goes straight to replacement.
int link_force(int src_dirfd, const char* src, int dst_dirfd, const char* dst, int flags, bool replace,
               int earlier_error)
{
    int error = earlier_error;
    if (error < 0) {
        if (linkat(src_dirfd, src, dst_dirfd, dst, flags) == 0)
            return 0;
        error = errno;
    }
    if (!(error == EEXIST && replace))
        return error;
    link_arguments arguments = {src_dirfd, src, dst_dirfd, flags, nullptr};
    return force_through_temporary(&arguments, link_attempt, dst, true);
}

int symlink_force(const char* target, int dst_dirfd, const char* dst, bool replace, int earlier_error)
{
    int error = earlier_error;
    if (error < 0) {
        if (symlinkat(target, dst_dirfd, dst) == 0)
            return 0;
        error = errno;
    }
    if (!(error == EEXIST && replace))
        return error;
    link_arguments arguments = {AT_FDCWD, nullptr, dst_dirfd, 0, target};
    return force_through_temporary(&arguments, symlink_attempt, dst, false);
}

bool make_hard_link(const char* src_name, int src_dirfd, const char* src_relname, const char* dst_name, int dst_dirfd,
                    const char* dst_relname, bool replace, bool verbose, bool follow)
{
    int result =
        link_force(src_dirfd, src_relname, dst_dirfd, dst_relname, follow ? AT_SYMLINK_FOLLOW : 0, replace, -1);
    // Only -1 means an old destination gave way, so a direct link prints nothing.
    if (result == -1 && verbose)
        printf(translate("removed %s\n"), quote_styled(QS_SHELL_ESCAPE_ALWAYS, dst_name));
    if (result <= 0)
        return true;
    char* formed = nullptr;
    // Without a source name, one is formed for the message from the destination's directory: "d/x"
    // and "y" give "d/y".
    if (!src_name) {
        size_t dir_length = last_name_component(dst_name) - dst_name;
        size_t rel_length = strlen(src_relname);
        formed = static_cast<char*>(malloc(dir_length + rel_length + 1));
        if (!formed)
            die_memory_exhausted();
        memcpy(formed, dst_name, dir_length);
        memcpy(formed + dir_length, src_relname, rel_length + 1);
        src_name = formed;
    }
    // The saved result is reported, since errno may have changed after the failed call.
    diag_error(0, result, translate("cannot create hard link %s to %s"),
               quote_slot_styled(0, QS_SHELL_ESCAPE_ALWAYS, dst_name),
               quote_slot_styled(1, QS_SHELL_ESCAPE_ALWAYS, src_name));
    free(formed);
    return false;
}
