/*
 * Carries out the installs: it creates directories, places a source under a target directory and
 * runs the steps for a single file. install_into_dir builds the destination name and passes it to
 * install_to_file, which copies, strips, and sets times, owner and mode in that order. The
 * directory walkers take make_ancestor_dir and announce_new_dir as callbacks, with the copy
 * options passed through as an untyped pointer. Settings come from install_config, which must be
 * complete before any of this runs. Failures of single files are mostly reported and returned as
 * false, so the caller can go on with the next source.
 */
#include "fileutils/diag.h"
#include "fileutils/dir_creation.h"
#include "fileutils/file_names.h"
#include "fileutils/format.h"
#include "fileutils/quote.h"
#include "fileutils/safe_fd.h"
#include "fileutils/savewd.h"
#include "fileutils/translate.h"
#include "install/copy_engine.h"
#include "install/copy_options.h"
#include "install/install_program.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* quoted(const char* name) { return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name); }

// Owner, group and mode of the installed file, on the entry itself: a
// symbolic link put in its place after the copy is not followed.
bool apply_owner_and_mode(const char* dst_name, int dst_dirfd, const char* dst_relname)
{
    const install_settings& cfg = install_config;
    // An id of -1 means "leave unchanged" to fchownat, so with both at -1 the call is skipped.
    if ((cfg.owner_id != static_cast<uid_t>(-1) || cfg.group_id != static_cast<gid_t>(-1)) &&
        fchownat(dst_dirfd, dst_relname, cfg.owner_id, cfg.group_id, AT_SYMLINK_NOFOLLOW) != 0) {
        diag_error(0, errno, translate("cannot change ownership of %s"), quoted(dst_name));
        return false;
    }
    // Must follow the ownership change, because chown can clear the set-user-ID and set-group-ID
    // bits that the mode may ask for.
    if (chmod_at_nofollow(dst_dirfd, dst_relname, cfg.file_mode) != 0) {
        diag_error(0, errno, translate("cannot change permissions of %s"), quoted(dst_name));
        return false;
    }
    return true;
}

}  // namespace

void prefixed_printf(const char* format, ...)
{
    printf("%s: ", program_name_str);
    va_list args;
    va_start(args, format);
    stream_vprintf(stdout, format, args);
    va_end(args);
    putchar('\n');
}

// Makes one missing parent. The component is what mkdir gets, while dir is the name shown to the
// user. Printing happens only on success, so the errno of a failed mkdir reaches the caller
// untouched.
int make_ancestor_dir(const char* dir, const char* component, void* options)
{
    const copy_options* co = static_cast<const copy_options*>(options);
    // start_up has cleared the umask, so parents get exactly 0755 whatever -m says.
    int result = mkdir(component, 0755);
    if (result == 0 && co->verbose_output)
        prefixed_printf(translate("creating directory %s"), quoted(dir));
    return result;
}

void announce_new_dir(const char* dir, void* options)
{
    const copy_options* co = static_cast<const copy_options*>(options);
    if (co->verbose_output)
        prefixed_printf(translate("creating directory %s"), quoted(dir));
}

// Returns 0 or 1 in the manner of an exit status, since install_main returns the result of
// savewd_for_each_file directly. The mode from -m applies to the named directory, not to the
// parents made on the way.
int make_directory_operand(char* dir, savewd_record* wd, void* options)
{
    const install_settings& cfg = install_config;
    return make_dir_and_parents(dir, wd, make_ancestor_dir, options, cfg.dir_mode, announce_new_dir, cfg.dir_mode_bits,
                                cfg.owner_id, cfg.group_id, false)
               ? 0
               : 1;
}

bool create_dest_ancestors(const char* src_name, const char* dst_name, const copy_options* co, bool always_save)
{
    savewd_record wd;
    savewd_reset(&wd);
    // The walk may change the working directory, which matters only if a relative name is used
    // afterwards. "/a/x" to "/b/c/x" needs no restore, but "x" to "/b/c/x" does, or the source
    // would no longer be found.
    bool save = always_save || src_name[0] != '/' || dst_name[0] != '/';
    if (!save)
        savewd_finish(&wd);
    // The walk cuts the name in place, so it works on a copy.
    char* name = strdup(dst_name);
    if (!name)
        die_memory_exhausted();
    ptrdiff_t result = make_ancestors(name, &wd, make_ancestor_dir, const_cast<copy_options*>(co));
    // Kept at once, because later calls may overwrite errno.
    int walk_errno = errno;
    if (result == -1) {
        // The walk left the name cut after the directory it failed on.
        diag_error(0, walk_errno, translate("cannot create directory %s"), quoted(name));
        free(name);
        if (save) {
            savewd_restore(&wd, 1);
            savewd_finish(&wd);
        }
        return false;
    }
    free(name);
    if (!save)
        return true;
    int restored = savewd_restore(&wd, 0);
    int restore_errno = errno;
    savewd_finish(&wd);
    // A positive result fails without a message; a negative one is reported with the saved errno.
    if (restored > 0)
        return false;
    if (restored < 0) {
        diag_error(0, restore_errno, translate("cannot create directory %s"), quoted(dst_name));
        return false;
    }
    return true;
}

// A descriptor of -1 means the target directory isn't there yet. Only the first source may create
// it, and the descriptor is stored through the pointer for the later ones. If that attempt fails,
// each later source returns false without another try. Source "a/b" into "out" becomes "out/b".
bool install_into_dir(const char* src_name, const char* target_dir, int* target_dirfd, bool first_source,
                      bool make_leading, const copy_options* co)
{
    char* rel_name = nullptr;
    const char* base = last_name_component(src_name);
    char* dst_name = path_join_or_die(target_dir, base, &rel_name);
    bool ok = false;
    if (*target_dirfd == -1 && first_source && make_leading && create_dest_ancestors(src_name, dst_name, co, true)) {
        *target_dirfd = openat_safe_fd(AT_FDCWD, target_dir, O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
        if (*target_dirfd == -1)
            diag_error(0, errno, translate("cannot open %s"), quoted(dst_name));
    }
    if (*target_dirfd != -1)
        ok = install_to_file(src_name, dst_name, *target_dirfd, rel_name, co);
    free(dst_name);
    return ok;
}

bool install_to_file(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname,
                     const copy_options* co)
{
    const install_settings& cfg = install_config;
    struct stat src_status;
    // Read before the copy, since reading the source can change its access time. src_status is
    // filled only with keep_times, the same condition that guards its use below.
    if (co->keep_times && stat(src_name, &src_status) != 0) {
        diag_error(0, errno, translate("cannot stat %s"), quoted(src_name));
        return false;
    }
    // An identical destination already has the owner, group and mode.
    if (cfg.compare_first && !copy_is_needed(src_name, dst_dirfd, dst_relname))
        return true;
    if (!copy_path(src_name, dst_name, dst_dirfd, dst_relname, 0, co, nullptr, nullptr))
        return false;
    if (cfg.strip_files && !run_strip(dst_name)) {
        // A failed strip removes the new file rather than leaving it unstripped; if even that
        // fails, the run ends.
        if (unlinkat(dst_dirfd, dst_relname, 0) != 0)
            diag_error(1, errno, translate("cannot unlink %s"), quoted(dst_name));
        return false;
    }
    // Stripping rewrites the file and so changes its times. An unstripped regular file is left to
    // the copy, which sees keep_times in its options.
    if (co->keep_times && (cfg.strip_files || !S_ISREG(src_status.st_mode))) {
        struct timespec times[2] = {src_status.st_atim, src_status.st_mtim};
        if (utimensat(dst_dirfd, dst_relname, times, AT_SYMLINK_NOFOLLOW) != 0) {
            diag_error(0, errno, translate("cannot set timestamps for %s"), quoted(dst_name));
            return false;
        }
    }
    // With end_with_final_mode the copy was already told to set the mode, and no owner or group is
    // wanted.
    return co->end_with_final_mode || apply_owner_and_mode(dst_name, dst_dirfd, dst_relname);
}
