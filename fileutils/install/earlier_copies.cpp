// Hard links between the copies of one source file, and directories met
// again on the way.
#include "copy_job.h"
#include "fileutils/diag.h"
#include "fileutils/file_names.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"
#include "install/inode_map.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The destination made earlier for this source file, recording this one
// where it may serve later copies.
const char* find_earlier_copy(const copy_job& job)
{
    const copy_options* co = job.co;
    const struct stat& src = job.src_status;
    if (job.rename_errno == 0 || co->symbolic_link)
        return nullptr;
    // Directories named on the command line are recorded, while those found below them are only
    // looked up. A nested directory therefore matches only something recorded elsewhere, such as
    // the first directory the walk created.
    if (S_ISDIR(job.src_mode) && co->recurse)
        return job.command_line_arg ? inode_map_remember(job.dst_name, src.st_ino, src.st_dev)
                                    : inode_map_lookup(src.st_ino, src.st_dev);
    // With one link left there is no further name to record for. A lookup is still needed: when a
    // file with two names is moved, removing the first source name drops the count to 1 before the
    // second is met.
    if (co->moving && src.st_nlink == 1)
        return inode_map_lookup(src.st_ino, src.st_dev);
    // When links are followed, several symbolic links can lead to a file whose link count is 1, so
    // the count alone does not decide.
    if (co->keep_links && !co->hard_link && (src.st_nlink > 1 || job.dereference))
        return inode_map_remember(job.dst_name, src.st_ino, src.st_dev);
    return nullptr;
}

// Here the earlier name tells the cases apart, and the order of the tests matters: a source that
// is itself an earlier destination must be caught before anything else.
step_outcome meet_directory_again(copy_job& job)
{
    if (same_file_name(job.src_name, job.earlier_dst)) {
        diag_error(0, 0, translate("cannot copy a directory, %s, into itself, %s"), quoted0(job.walk->top_src_name),
                   quoted1(job.walk->top_dst_name));
        job.copied_into_self = true;
        return step_outcome::undo;
    }
    // The same source led to the same destination, so the work is already done and only a warning
    // is given. For a move, rename_done is set as well.
    if (same_file_name(job.dst_name, job.earlier_dst)) {
        diag_error(0, 0, translate("warning: source directory %s specified more than once"),
                   quoted(job.walk->top_src_name));
        if (job.co->moving)
            job.rename_done = true;
        return step_outcome::succeeded;
    }
    if (!job.dereference) {
        char* parent = parent_dir_or_die(job.dst_name);
        char* joined = path_join_or_die(parent, job.earlier_dst, nullptr);
        diag_error(0, 0, translate("will not create hard link %s to directory %s"), quoted0(job.dst_name),
                   quoted1(joined));
        free(parent);
        free(joined);
        return step_outcome::undo;
    }
    // When links are followed, a directory may be reached by two routes and is copied again.
    // Clearing the name leaves no link target behind for this job.
    job.earlier_dst = nullptr;
    return step_outcome::go_on;
}

}  // namespace

step_outcome link_to_earlier_copy(copy_job& job)
{
    job.earlier_dst = find_earlier_copy(job);
    if (!job.earlier_dst)
        return step_outcome::go_on;
    if (S_ISDIR(job.src_mode))
        return meet_directory_again(job);
    // Recorded names are full destination names, hence AT_FDCWD for the source side. The null
    // source name makes make_hard_link build one if it has to report an error.
    bool linked = make_hard_link(nullptr, AT_FDCWD, job.earlier_dst, job.dst_name, job.dst_dirfd, job.dst_relname, true,
                                 job.co->verbose_output, job.dereference);
    return linked ? step_outcome::succeeded : step_outcome::failed;
}
