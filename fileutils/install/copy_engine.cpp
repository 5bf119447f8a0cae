#include "install/copy_engine.h"

#include "fileutils/backup_names.h"
#include "fileutils/diag.h"
#include "fileutils/dir_listing.h"
#include "fileutils/file_names.h"
#include "fileutils/file_times.h"
#include "fileutils/full_io.h"
#include "fileutils/hash_set.h"
#include "fileutils/permissions.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"
#include "install/copy_attributes.h"
#include "install/copy_options.h"
#include "install/inode_map.h"
#include "install/regular_copy.h"
#include "same_file.h"
#include "special_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const char *top_level_src_name;
const char *top_level_dst_name;

const char *q(const char *name)
{
    return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name);
}

const char *q0(const char *name)
{
    return quote_slot_styled(0, QS_SHELL_ESCAPE_ALWAYS, name);
}

const char *q1(const char *name)
{
    return quote_slot_styled(1, QS_SHELL_ESCAPE_ALWAYS, name);
}

bool is_dot_or_dotdot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool on_ancestor_chain(const dir_ancestor *chain, const struct stat *status)
{
    for (; chain; chain = chain->parent)
        if (chain->device == status->st_dev && chain->inode == status->st_ino)
            return true;
    return false;
}

// base in the directory of dst_name: dst_name's directory part, then base.
char *beside_destination(const char *dst_name, const char *base)
{
    size_t dir_length = last_name_component(dst_name) - dst_name;
    char *result = static_cast<char *>(malloc(dir_length + strlen(base) + 1));
    if (!result)
        die_memory_exhausted();
    memcpy(result, dst_name, dir_length);
    strcpy(result + dir_length, base);
    return result;
}

// The backup's full name; backup is relative to the destination's
// directory descriptor, like dst_relname.
char *full_backup_name(const char *dst_name, const char *dst_relname, const char *backup)
{
    size_t rel_dir = last_name_component(dst_relname) - dst_relname;
    return beside_destination(dst_name, backup + rel_dir);
}

// A command-line destination joins the set of what this run created.
void record_created(const copy_options *co, bool command_line_arg, const char *dst_name,
                    int dst_dirfd, const char *dst_relname)
{
    if (!command_line_arg || !co->created_dests)
        return;
    struct stat created;
    if (fstatat(dst_dirfd, dst_relname, &created, AT_SYMLINK_NOFOLLOW) == 0)
        seen_set_add(co->created_dests, dst_name, &created);
}

bool is_overwrite_error(int error)
{
    switch (error) {
    case EDQUOT:
    case EEXIST:
    case EISDIR:
    case EMLINK:
    case ENOSPC:
    case ETXTBSY:
    case ENOTEMPTY:
        return true;
    default:
        return false;
    }
}

// Copies the entries of one directory.
bool copy_dir_entries(const char *src_name, const char *dst_name, const dir_ancestor *chain,
                      const copy_options *co, const struct stat *top_status,
                      const struct stat *src_status, bool *first_dir_created,
                      bool *copied_into_self)
{
    if (co->same_file_system_only && src_status->st_dev != top_status->st_dev)
        return true;
    char *names = read_dir_sorted(src_name, DIR_ORDER_INODE);
    if (!names) {
        diag_error(0, errno, translate("cannot access %s"), q(src_name));
        return false;
    }
    copy_options below = *co;
    if (below.follow_links == FOLLOW_ARGS_ONLY)
        below.follow_links = FOLLOW_NEVER;
    bool ok = true;
    for (const char *name = names; *name; name += strlen(name) + 1) {
        char *src_child = path_join_or_die(src_name, name, nullptr);
        char *dst_child = path_join_or_die(dst_name, name, nullptr);
        bool into_self = false, renamed = false;
        ok &= copy_recursive(src_child, dst_child, AT_FDCWD, dst_child, -1, chain, &below, false,
                             first_dir_created, &into_self, &renamed);
        free(src_child);
        free(dst_child);
        if (into_self) {
            *copied_into_self = true;
            break;
        }
    }
    free(names);
    return ok;
}

} // namespace

bool copy_path(const char *src_name, const char *dst_name, int dst_dirfd,
               const char *dst_relname, int dst_missing, const copy_options *co,
               bool *copied_into_self, bool *rename_done)
{
    valid_options(co);
    top_level_src_name = src_name;
    top_level_dst_name = dst_name;
    bool first_dir_created = false;
    bool into_self = false, renamed = false;
    bool ok = copy_recursive(src_name, dst_name, dst_dirfd, dst_relname, dst_missing, nullptr, co,
                             true, &first_dir_created, &into_self, &renamed);
    if (copied_into_self)
        *copied_into_self = into_self;
    if (rename_done)
        *rename_done = renamed;
    return ok;
}

bool copy_recursive(const char *src_name, const char *dst_name, int dst_dirfd,
                    const char *dst_relname, int dst_missing, const dir_ancestor *ancestors,
                    const copy_options *co, bool command_line_arg, bool *first_dir_created,
                    bool *copied_into_self, bool *rename_done)
{
    static struct stat top_status;
    struct stat src_status, dst_status;
    bool dst_is_new = dst_missing == 1;
    bool have_dst_status = false;
    bool dst_status_follows = false;
    char *backup_full = nullptr;
    const char *earlier_dst = nullptr;
    bool delayed_ok = true;
    bool restore_dst_mode = false;
    mode_t dst_mode = 0, omitted = 0;
    *copied_into_self = false;

    // 1. A rename first in move mode.
    int rename_errno = -1;
    if (co->moving) {
        if (co->rename_result >= 0) {
            rename_errno = co->rename_result;
        } else {
            rename_errno = rename_at_flags(AT_FDCWD, src_name, dst_dirfd, dst_relname,
                                           RENAME_FLAG_NOREPLACE) == 0
                ? 0
                : errno;
        }
        if (rename_errno == 0)
            dst_is_new = true;
    }
    bool skip_overwrite_checks = rename_errno == EEXIST
        && (co->overwrite_prompt == OVERWRITE_NO || co->overwrite_prompt == OVERWRITE_SKIP);

    // 2. The source's status.
    int stat_flags = co->follow_links == FOLLOW_NEVER ? AT_SYMLINK_NOFOLLOW : 0;
    if (rename_errno == 0) {
        if (!co->is_last_file && fstatat(dst_dirfd, dst_relname, &src_status, stat_flags) != 0) {
            diag_error(0, errno, translate("cannot stat %s"), q(dst_name));
            return false;
        }
        if (co->is_last_file)
            memset(&src_status, 0, sizeof src_status);
    } else if (!skip_overwrite_checks) {
        if (fstatat(AT_FDCWD, src_name, &src_status, stat_flags) != 0) {
            diag_error(0, errno, translate("cannot stat %s"), q(src_name));
            return false;
        }
    } else {
        memset(&src_status, 0, sizeof src_status);
    }
    mode_t src_mode = src_status.st_mode;
    if (command_line_arg)
        top_status = src_status;

    // 3. Directories need recursion.
    if (S_ISDIR(src_mode) && !co->recurse) {
        if (co->installing)
            diag_error(0, 0, translate("omitting directory %s"), q(src_name));
        else
            diag_error(0, 0, translate("-r not specified; omitting directory %s"), q(src_name));
        return false;
    }

    // 4. A source named twice.
    if (command_line_arg && co->seen_sources) {
        if (!S_ISDIR(src_mode) && co->backup_type == disabled_backups
            && seen_set_has(co->seen_sources, src_name, &src_status)) {
            diag_error(0, 0, translate("warning: source file %s specified more than once"),
                       q(src_name));
            return true;
        }
        seen_set_add(co->seen_sources, src_name, &src_status);
    }

    // 5. Whether this source's links are followed.
    bool dereference = co->follow_links == FOLLOW_ALWAYS
        || (co->follow_links == FOLLOW_ARGS_ONLY && command_line_arg);

    // 6. The destination's status.
    if (!dst_is_new && !skip_overwrite_checks) {
        bool nofollow = !(S_ISREG(src_mode) || (co->regular_only && !S_ISDIR(src_mode) && !S_ISLNK(src_mode)))
            || co->moving || co->symbolic_link || co->hard_link
            || co->backup_type != disabled_backups || co->unlink_before_open;
        if (!nofollow && dst_missing == -1) {
            dst_is_new = true;
        } else if (fstatat(dst_dirfd, dst_relname, &dst_status,
                           nofollow ? AT_SYMLINK_NOFOLLOW : 0) == 0) {
            have_dst_status = true;
            dst_status_follows = !nofollow;
        } else if (errno == ENOENT) {
            dst_is_new = true;
        } else if (errno == ELOOP && co->unlink_after_open_failure) {
            memset(&dst_status, 0, sizeof dst_status);
        } else {
            diag_error(0, errno, translate("cannot stat %s"), q(dst_name));
            return false;
        }
    }

    // 7. An existing destination.
    if (!dst_is_new && (have_dst_status || skip_overwrite_checks)) {
        if (co->overwrite_prompt != OVERWRITE_NO && co->overwrite_prompt != OVERWRITE_SKIP) {
            switch (same_file_check(src_name, &src_status, dst_dirfd, dst_relname, &dst_status,
                                    co)) {
            case SAME_FILE_REFUSED:
                diag_error(0, 0, translate("%s and %s are the same file"), q0(src_name),
                           q1(dst_name));
                return false;
            case SAME_FILE_DONE:
                return true;
            case SAME_FILE_DONE_FAILED:
                return false;
            case SAME_FILE_ACCEPTED:
                break;
            }
        }

        if (co->only_if_newer && !S_ISDIR(src_mode) && have_dst_status) {
            int options = co->keep_times
                    && !(co->moving && src_status.st_dev == dst_status.st_dev)
                ? MTIME_CMP_TRUNCATE_SOURCE
                : 0;
            if (compare_mtime_at(dst_dirfd, dst_relname, &dst_status, &src_status, options) >= 0) {
                *rename_done = true;
                const char *earlier = inode_map_remember(dst_name, src_status.st_ino,
                                                         src_status.st_dev);
                if (earlier && !make_hard_link(nullptr, AT_FDCWD, earlier, dst_name, dst_dirfd,
                                               dst_relname, true, false, dereference))
                    return false;
                if (co->debug_output)
                    printf(translate("skipped %s\n"), q(dst_name));
                return true;
            }
        }

        bool skip = false;
        if (co->moving) {
            if (co->overwrite_prompt == OVERWRITE_NO || co->overwrite_prompt == OVERWRITE_SKIP
                || (co->overwrite_prompt == OVERWRITE_ASK
                    && !confirm_overwrite(co, dst_name, dst_dirfd, dst_relname, &dst_status))
                || (co->overwrite_prompt == OVERWRITE_UNSET && co->stdin_is_tty
                    && !S_ISLNK(dst_status.st_mode) && !can_write_anything()
                    && faccessat(dst_dirfd, dst_relname, W_OK, AT_EACCESS) != 0
                    && !confirm_overwrite(co, dst_name, dst_dirfd, dst_relname, &dst_status)))
                skip = true;
            if (skip)
                *rename_done = true;
        } else if (!S_ISDIR(src_mode)
                   && (co->overwrite_prompt == OVERWRITE_NO
                       || co->overwrite_prompt == OVERWRITE_SKIP
                       || (co->overwrite_prompt == OVERWRITE_ASK
                           && !confirm_overwrite(co, dst_name, dst_dirfd, dst_relname,
                                                 &dst_status)))) {
            skip = true;
        }
        if (skip) {
            if (co->overwrite_prompt == OVERWRITE_NO)
                diag_error(0, 0, translate("not replacing %s"), q(dst_name));
            else if (co->debug_output)
                printf(translate("skipped %s\n"), q(dst_name));
            return co->overwrite_prompt == OVERWRITE_SKIP;
        }

        bool moving_with_backups = co->moving && co->backup_type != disabled_backups;
        if (!moving_with_backups) {
            if (S_ISDIR(src_mode) && !S_ISDIR(dst_status.st_mode)) {
                diag_error(0, 0, translate("cannot overwrite non-directory %s with directory %s"),
                           q0(dst_name), q1(src_name));
                return false;
            }
            if (!S_ISDIR(src_mode) && S_ISDIR(dst_status.st_mode)) {
                diag_error(0, 0, translate("cannot overwrite directory %s with non-directory"),
                           q(dst_name));
                return false;
            }
        }

        if (command_line_arg && !S_ISDIR(dst_status.st_mode) && co->backup_type != numbered_backups
            && seen_set_has(co->created_dests, dst_name, &dst_status)) {
            diag_error(0, 0, translate("will not overwrite just-created %s with %s"), q0(dst_name),
                       q1(src_name));
            return false;
        }

        const char *src_base = last_name_component(src_name);
        if (co->backup_type != disabled_backups && !is_dot_or_dotdot(src_base)
            && (co->moving || !S_ISDIR(dst_status.st_mode))) {
            if (co->backup_type != numbered_backups) {
                const char *dst_base = last_name_component(dst_name);
                size_t dst_base_length = last_component_length(dst_base);
                size_t suffix_length = backup_suffix ? strlen(backup_suffix) : 0;
                struct stat backup_status;
                if (backup_suffix && strlen(src_base) == dst_base_length + suffix_length
                    && memcmp(src_base, dst_base, dst_base_length) == 0
                    && strcmp(src_base + dst_base_length, backup_suffix) == 0) {
                    char *backup_name = beside_destination(dst_name, src_base);
                    bool destroys = stat(backup_name, &backup_status) == 0
                        && backup_status.st_dev == src_status.st_dev
                        && backup_status.st_ino == src_status.st_ino;
                    free(backup_name);
                    if (destroys) {
                        diag_error(0, 0,
                                   co->moving
                                       ? translate("backing up %s might destroy source;  %s not moved")
                                       : translate("backing up %s might destroy source;  %s not copied"),
                                   q0(dst_name), q1(src_name));
                        return false;
                    }
                }
            }
            char *backup = rename_to_backup(dst_dirfd, dst_relname, co->backup_type);
            if (!backup) {
                if (errno != ENOENT) {
                    diag_error(0, errno, translate("cannot backup %s"), q(dst_name));
                    return false;
                }
            } else {
                backup_full = full_backup_name(dst_name, dst_relname, backup);
                free(backup);
            }
            dst_is_new = true;
        } else if (!S_ISDIR(dst_status.st_mode) && !co->moving
                   && (co->unlink_before_open
                       || (co->copy_data
                           && ((co->keep_links && dst_status.st_nlink >= 2)
                               || (co->follow_links == FOLLOW_NEVER && !S_ISREG(src_mode)))))) {
            if (unlinkat(dst_dirfd, dst_relname, 0) != 0 && errno != ENOENT) {
                diag_error(0, errno, translate("cannot remove %s"), q(dst_name));
                return false;
            }
            dst_is_new = true;
            if (co->verbose_output)
                printf(translate("removed %s\n"), q(dst_name));
        }
    }

    // 8. A symbolic link this run created.
    if (command_line_arg && co->created_dests && !co->moving
        && co->backup_type == disabled_backups) {
        struct stat link_status;
        bool have = false;
        if (have_dst_status && !dst_status_follows) {
            link_status = dst_status;
            have = true;
        } else {
            have = fstatat(dst_dirfd, dst_relname, &link_status, AT_SYMLINK_NOFOLLOW) == 0;
        }
        if (have && S_ISLNK(link_status.st_mode)
            && seen_set_has(co->created_dests, dst_name, &link_status)) {
            diag_error(0, 0, translate("will not copy %s through just-created symlink %s"),
                       q0(src_name), q1(dst_name));
            return false;
        }
    }

    // 9. The verbose line.
    if (co->verbose_output && !co->moving && !S_ISDIR(src_mode))
        report_copy_verbose(src_name, dst_name, backup_full);

    // 10. An earlier destination of the same source file.
    bool moved = rename_errno == 0;
    if (!moved && !co->symbolic_link) {
        if (S_ISDIR(src_mode) && co->recurse) {
            earlier_dst = command_line_arg
                ? inode_map_remember(dst_name, src_status.st_ino, src_status.st_dev)
                : inode_map_lookup(src_status.st_ino, src_status.st_dev);
        } else if (co->moving && src_status.st_nlink == 1) {
            earlier_dst = inode_map_lookup(src_status.st_ino, src_status.st_dev);
        } else if (co->keep_links && !co->hard_link
                   && (src_status.st_nlink > 1 || dereference)) {
            earlier_dst = inode_map_remember(dst_name, src_status.st_ino, src_status.st_dev);
        }
    }
    if (earlier_dst) {
        if (S_ISDIR(src_mode)) {
            struct stat earlier_status;
            bool same_entry_src = same_file_name(src_name, earlier_dst);
            if (same_entry_src) {
                diag_error(0, 0, translate("cannot copy a directory, %s, into itself, %s"),
                           q0(top_level_src_name), q1(top_level_dst_name));
                *copied_into_self = true;
                goto failure;
            }
            if (same_file_name(dst_name, earlier_dst)) {
                diag_error(0, 0, translate("warning: source directory %s specified more than once"),
                           q(top_level_src_name));
                if (co->moving)
                    *rename_done = true;
                free(backup_full);
                return true;
            }
            if (!dereference) {
                char *parent = parent_dir_or_die(dst_name);
                char *joined = path_join_or_die(parent, earlier_dst, nullptr);
                diag_error(0, 0, translate("will not create hard link %s to directory %s"),
                           q0(dst_name), q1(joined));
                free(parent);
                free(joined);
                (void)earlier_status;
                goto failure;
            }
            earlier_dst = nullptr;
        } else {
            bool linked = make_hard_link(nullptr, AT_FDCWD, earlier_dst, dst_name, dst_dirfd,
                                         dst_relname, true, co->verbose_output, dereference);
            free(backup_full);
            return linked;
        }
    }

    // 11. The rename of move mode.
    if (co->moving) {
        if (rename_errno == EEXIST)
            rename_errno = renameat(AT_FDCWD, src_name, dst_dirfd, dst_relname) == 0 ? 0 : errno;
        if (rename_errno == 0) {
            if (co->verbose_output) {
                printf("%s", translate("renamed "));
                report_copy_verbose(src_name, dst_name, backup_full);
            }
            *rename_done = true;
            if (command_line_arg && !co->is_last_file) {
                struct stat moved_status;
                if (fstatat(dst_dirfd, dst_relname, &moved_status, AT_SYMLINK_NOFOLLOW) == 0)
                    seen_set_add(co->created_dests, dst_name, &moved_status);
            }
            free(backup_full);
            return true;
        }
        if (rename_errno == EINVAL) {
            diag_error(0, 0, translate("cannot move %s to a subdirectory of itself, %s"),
                       q0(top_level_src_name), q1(top_level_dst_name));
            *copied_into_self = true;
            free(backup_full);
            return true;
        }
        if (rename_errno != EXDEV || co->no_copy_fallback) {
            if (is_overwrite_error(rename_errno))
                diag_error(0, rename_errno, translate("cannot overwrite %s"), q(dst_name));
            else
                diag_error(0, rename_errno, translate("cannot move %s to %s"), q0(src_name),
                           q1(dst_name));
            inode_map_forget(src_status.st_ino, src_status.st_dev);
            free(backup_full);
            return false;
        }
        if (unlinkat(dst_dirfd, dst_relname, S_ISDIR(src_mode) ? AT_REMOVEDIR : 0) != 0
            && errno != ENOENT) {
            diag_error(0, errno, translate("inter-device move failed: %s to %s; unable to remove target"),
                       q0(src_name), q1(dst_name));
            inode_map_forget(src_status.st_ino, src_status.st_dev);
            free(backup_full);
            return false;
        }
        dst_is_new = true;
        if (!S_ISDIR(src_mode) && co->verbose_output) {
            printf("%s", translate("copied "));
            report_copy_verbose(src_name, dst_name, backup_full);
        }
    }

    // 12. Create the destination by the source's type.
    dst_mode = (co->force_mode ? co->create_mode : src_mode) & 07777;
    if (co->keep_owner)
        omitted = dst_mode & (S_IRWXG | S_IRWXO);
    else if (S_ISDIR(src_mode))
        omitted = dst_mode & (S_IWGRP | S_IWOTH);
    if (S_ISDIR(src_mode)) {
        if (on_ancestor_chain(ancestors, &src_status)) {
            diag_error(0, 0, translate("cannot copy cyclic symbolic link %s"), q(src_name));
            goto failure;
        }
        dir_ancestor here = {ancestors, src_status.st_dev, src_status.st_ino};
        if (dst_is_new || !have_dst_status) {
            if (mkdirat(dst_dirfd, dst_relname, dst_mode & ~omitted) != 0) {
                diag_error(0, errno, translate("cannot create directory %s"), q(dst_name));
                goto failure;
            }
            if (fstatat(dst_dirfd, dst_relname, &dst_status, AT_SYMLINK_NOFOLLOW) != 0) {
                diag_error(0, errno, translate("cannot stat %s"), q(dst_name));
                goto failure;
            }
            if ((dst_status.st_mode & S_IRWXU) != S_IRWXU) {
                if (fchmodat(dst_dirfd, dst_relname, dst_status.st_mode | S_IRWXU, 0) != 0) {
                    diag_error(0, errno, translate("setting permissions for %s"), q(dst_name));
                    goto failure;
                }
                restore_dst_mode = true;
            }
            if (!*first_dir_created) {
                inode_map_remember(dst_name, dst_status.st_ino, dst_status.st_dev);
                *first_dir_created = true;
            }
            if (co->verbose_output) {
                if (co->moving)
                    printf(translate("created directory %s\n"), q(dst_name));
                else
                    report_copy_verbose(src_name, dst_name, nullptr);
            }
            dst_is_new = true;
        }
        delayed_ok = copy_dir_entries(src_name, dst_name, &here, co, &top_status, &src_status,
                                      first_dir_created, copied_into_self);
    } else if (co->symbolic_link) {
        if (!make_symbolic_link_to_source(src_name, dst_name, dst_dirfd, dst_relname, co))
            goto failure;
    } else if (co->hard_link) {
        bool linked = make_hard_link(src_name, AT_FDCWD, src_name, dst_name, dst_dirfd, dst_relname,
                                     co->unlink_after_open_failure
                                         || co->overwrite_prompt == OVERWRITE_ASK,
                                     false, dereference);
        if (!linked)
            goto failure;
        record_created(co, command_line_arg, dst_name, dst_dirfd, dst_relname);
        free(backup_full);
        return true;
    } else if (S_ISREG(src_mode) || (co->regular_only && !S_ISLNK(src_mode))) {
        if (!copy_regular_file(src_name, dst_name, dst_dirfd, dst_relname, co, dst_mode, omitted,
                               &dst_is_new, &src_status))
            goto failure;
        record_created(co, command_line_arg, dst_name, dst_dirfd, dst_relname);
        free(backup_full);
        return true;
    } else if (!create_special_file(src_name, dst_name, dst_dirfd, dst_relname, &src_status,
                                    dst_mode & ~omitted, co,
                                    have_dst_status ? &dst_status : nullptr)) {
        goto failure;
    }

    // 13. Attributes of what was created.
    record_created(co, command_line_arg, dst_name, dst_dirfd, dst_relname);
    if (co->keep_context)
        restore_creation_context();
    if (co->keep_times) {
        struct timespec times[2] = {src_status.st_atim, src_status.st_mtim};
        int flags = S_ISLNK(src_mode) ? AT_SYMLINK_NOFOLLOW : 0;
        if (utimensat(dst_dirfd, dst_relname, times, flags) != 0) {
            diag_error(0, errno, translate("preserving times for %s"), q(dst_name));
            if (co->keep_required)
                goto failure;
        }
    }
    if (S_ISLNK(src_mode)) {
        if (co->keep_xattrs && !copy_extended_attributes(src_name, -1, dst_name, -1, co)
            && co->keep_xattrs_required)
            goto failure;
        free(backup_full);
        return delayed_ok;
    }
    if (co->keep_owner) {
        struct stat current;
        bool have_current = fstatat(dst_dirfd, dst_relname, &current, AT_SYMLINK_NOFOLLOW) == 0;
        if (dst_is_new || !have_current || current.st_uid != src_status.st_uid
            || current.st_gid != src_status.st_gid) {
            int owner = apply_dest_owner(co, dst_name, dst_dirfd, dst_relname, -1, &src_status,
                                         dst_is_new, have_current ? &current : &dst_status);
            if (owner == -1)
                goto failure;
            if (owner == 0)
                src_mode &= ~(S_ISUID | S_ISGID | S_ISVTX);
        }
    }
    if (co->keep_xattrs && !copy_extended_attributes(src_name, -1, dst_name, -1, co)
        && co->keep_xattrs_required)
        goto failure;
    if (co->keep_mode || co->moving) {
        if (copy_mode_and_acl(src_name, -1, dst_name, -1, src_mode) != 0 && co->keep_required)
            goto failure;
    } else if (co->force_mode) {
        if (set_mode_and_acl(dst_name, -1, co->create_mode | (src_mode & S_IFMT)) != 0)
            goto failure;
    } else if (co->mode_not_kept_explicitly && dst_is_new) {
        mode_t base = S_ISDIR(src_mode) || S_ISSOCK(src_mode) ? 0777 : 0666;
        if (set_mode_and_acl(dst_name, -1, (base & ~current_umask()) | (src_mode & S_IFMT)) != 0)
            goto failure;
    } else if ((omitted & ~current_umask()) || restore_dst_mode) {
        struct stat current;
        if (fstatat(dst_dirfd, dst_relname, &current, AT_SYMLINK_NOFOLLOW) != 0) {
            if (dst_is_new) {
                diag_error(0, errno, translate("cannot stat %s"), q(dst_name));
                goto failure;
            }
        } else if (fchmodat(dst_dirfd, dst_relname, dst_mode & ~current_umask(), 0) != 0) {
            diag_error(0, errno, translate("preserving permissions for %s"), q(dst_name));
            if (co->keep_required)
                goto failure;
        }
    }
    free(backup_full);
    return delayed_ok;

failure:
    // 14. Undo what can be undone.
    if (co->keep_context)
        restore_creation_context();
    if (!earlier_dst)
        inode_map_forget(src_status.st_ino, src_status.st_dev);
    if (backup_full) {
        const char *backup_rel = backup_full;
        char *rel_backup = nullptr;
        if (dst_dirfd != AT_FDCWD) {
            size_t dir_length = last_name_component(dst_relname) - dst_relname;
            const char *base = last_name_component(backup_full);
            rel_backup = static_cast<char *>(malloc(dir_length + strlen(base) + 1));
            if (!rel_backup)
                die_memory_exhausted();
            memcpy(rel_backup, dst_relname, dir_length);
            strcpy(rel_backup + dir_length, base);
            backup_rel = rel_backup;
        }
        if (renameat(dst_dirfd, backup_rel, dst_dirfd, dst_relname) != 0)
            diag_error(0, errno, translate("cannot un-backup %s"), q(dst_name));
        else if (co->verbose_output)
            printf(translate("%s -> %s (unbackup)\n"), q0(backup_full), q1(dst_name));
        free(rel_backup);
        free(backup_full);
    }
    return false;
}
