// Test-only driver of the copy engine: selects the engine modes that
// install never uses. copy-driver [OPTION]... SOURCE... DEST copies each
// source to DEST, or into DEST when it is a directory.
#include "fileutils/backup_names.h"
#include "fileutils/diag.h"
#include "fileutils/file_names.h"
#include "fileutils/option_scan.h"
#include "install/copy_engine.h"
#include "install/copy_options.h"
#include "install/inode_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Codes start at 256, above the 8-bit character values, so an option code cannot be mistaken for a
// character returned by the option scan.
enum {
    OPT_ASK = 256,
    OPT_BACKUP,
    OPT_DEBUG,
    OPT_FOLLOW,
    OPT_HARD_LINK,
    OPT_KEEP_LINKS,
    OPT_KEEP_MODE,
    OPT_KEEP_OWNER,
    OPT_KEEP_REQUIRED,
    OPT_KEEP_TIMES,
    OPT_KEEP_XATTRS,
    OPT_MOVE,
    OPT_NO_CLOBBER,
    OPT_NO_DATA,
    OPT_NO_FALLBACK,
    OPT_NEWER,
    OPT_QUIET_ATTRS,
    OPT_RECURSE,
    OPT_REFLINK,
    OPT_SKIP,
    OPT_SPARSE,
    OPT_SYMLINK,
    OPT_UNLINK_AFTER,
    OPT_UNLINK_BEFORE,
    OPT_VERBOSE,
    OPT_DANGLING,
    OPT_XATTRS_REQUIRED,
    OPT_SAME_FS,
    OPT_NOT_KEPT,
    OPT_FORCE_MODE,
    OPT_SEEN,
};

// The second field is 1 for the options whose case in main reads optarg: backup, follow,
// force-mode, reflink and sparse. The row of nulls ends the table. A new row also needs its own
// case in the switch, since an unhandled code falls to the default and ends the driver with status
// 2.
const long_option options[] = {
    {"ask", 0, nullptr, OPT_ASK},
    {"backup", 1, nullptr, OPT_BACKUP},
    {"debug", 0, nullptr, OPT_DEBUG},
    {"follow", 1, nullptr, OPT_FOLLOW},
    {"force-mode", 1, nullptr, OPT_FORCE_MODE},
    {"hard-link", 0, nullptr, OPT_HARD_LINK},
    {"keep-links", 0, nullptr, OPT_KEEP_LINKS},
    {"keep-mode", 0, nullptr, OPT_KEEP_MODE},
    {"keep-owner", 0, nullptr, OPT_KEEP_OWNER},
    {"keep-required", 0, nullptr, OPT_KEEP_REQUIRED},
    {"keep-times", 0, nullptr, OPT_KEEP_TIMES},
    {"keep-xattrs", 0, nullptr, OPT_KEEP_XATTRS},
    {"mode-not-kept", 0, nullptr, OPT_NOT_KEPT},
    {"move", 0, nullptr, OPT_MOVE},
    {"no-clobber", 0, nullptr, OPT_NO_CLOBBER},
    {"no-data", 0, nullptr, OPT_NO_DATA},
    {"no-copy-fallback", 0, nullptr, OPT_NO_FALLBACK},
    {"only-if-newer", 0, nullptr, OPT_NEWER},
    {"quiet-attrs", 0, nullptr, OPT_QUIET_ATTRS},
    {"recurse", 0, nullptr, OPT_RECURSE},
    {"reflink", 1, nullptr, OPT_REFLINK},
    {"same-file-system", 0, nullptr, OPT_SAME_FS},
    {"seen-sources", 0, nullptr, OPT_SEEN},
    {"skip", 0, nullptr, OPT_SKIP},
    {"sparse", 1, nullptr, OPT_SPARSE},
    {"symbolic-link", 0, nullptr, OPT_SYMLINK},
    {"unlink-after-failure", 0, nullptr, OPT_UNLINK_AFTER},
    {"unlink-before", 0, nullptr, OPT_UNLINK_BEFORE},
    {"verbose", 0, nullptr, OPT_VERBOSE},
    {"write-through-dangling", 0, nullptr, OPT_DANGLING},
    {"xattrs-required", 0, nullptr, OPT_XATTRS_REQUIRED},
    {nullptr, 0, nullptr, 0},
};

// Maps a word to the value at the same index, so both arrays must keep the same order. Only words
// needs a null terminator, because the search stops there before values is read. For example,
// "auto" sits at index 1 of sparse_words and yields sparse_values[1], SPARSE_AUTO. An unknown word
// exits with status 2, so callers need no error check.
int pick(const char* word, const char* const* words, const int* values)
{
    for (int i = 0; words[i]; i++)
        if (strcmp(word, words[i]) == 0)
            return values[i];
    fprintf(stderr, "copy-driver: bad word %s\n", word);
    exit(2);
}

}  // namespace

// Starts from default options, lets the command line change them, then sets up the records shared
// by the copies and calls copy_path once per source. The exit status is 0 when every copy
// succeeded, 1 when one failed and 2 for a usage error.
int main(int argc, char** argv)
{
    record_program_name(argv[0]);
    copy_options co;
    copy_options_init(&co);
    // These defaults must follow copy_options_init and come before the option scan, which
    // overwrites them where an option asks for it.
    co.backup_type = disabled_backups;
    co.follow_links = FOLLOW_ARGS_ONLY;
    co.overwrite_prompt = OVERWRITE_YES;
    co.sparse_mode = SPARSE_AUTO;
    co.reflink_mode = REFLINK_AUTO;
    co.copy_data = true;
    co.stdin_is_tty = isatty(STDIN_FILENO);
    static const char* const follow_words[] = {"never", "args", "always", nullptr};
    static const int follow_values[] = {FOLLOW_NEVER, FOLLOW_ARGS_ONLY, FOLLOW_ALWAYS};
    static const char* const sparse_words[] = {"never", "auto", "always", nullptr};
    static const int sparse_values[] = {SPARSE_NEVER, SPARSE_AUTO, SPARSE_ALWAYS};
    static const char* const reflink_words[] = {"never", "auto", "always", nullptr};
    static const int reflink_values[] = {REFLINK_NEVER, REFLINK_AUTO, REFLINK_ALWAYS};
    bool seen = false;
    int c;
    while ((c = option_next(argc, argv, "", options, nullptr)) != -1) {
        switch (c) {
        case OPT_ASK:
            // The ask, no-clobber and skip options write this same field, so the last one given
            // wins: "--ask --skip" ends with OVERWRITE_SKIP.
            co.overwrite_prompt = OVERWRITE_ASK;
            break;
        case OPT_BACKUP:
            co.backup_type = backup_type_from_arg("backup type", optarg);
            break;
        case OPT_DEBUG:
            // Debug output implies verbose output as well.
            co.debug_output = co.verbose_output = true;
            break;
        case OPT_FOLLOW:
            co.follow_links = static_cast<follow_policy>(pick(optarg, follow_words, follow_values));
            break;
        case OPT_FORCE_MODE:
            co.force_mode = true;
            // The mode is read as octal: "755" gives 0755, which is 493 in decimal.
            co.create_mode = strtoul(optarg, nullptr, 8);
            break;
        case OPT_HARD_LINK:
            co.hard_link = true;
            break;
        case OPT_KEEP_LINKS:
            co.keep_links = true;
            break;
        case OPT_KEEP_MODE:
            co.keep_mode = true;
            break;
        case OPT_KEEP_OWNER:
            co.keep_owner = true;
            break;
        case OPT_KEEP_REQUIRED:
            co.keep_required = true;
            break;
        case OPT_KEEP_TIMES:
            co.keep_times = true;
            break;
        case OPT_KEEP_XATTRS:
            co.keep_xattrs = true;
            break;
        case OPT_NOT_KEPT:
            co.mode_not_kept_explicitly = true;
            break;
        case OPT_MOVE:
            co.moving = true;
            break;
        case OPT_NO_CLOBBER:
            co.overwrite_prompt = OVERWRITE_NO;
            break;
        case OPT_NO_DATA:
            co.copy_data = false;
            break;
        case OPT_NO_FALLBACK:
            co.no_copy_fallback = true;
            break;
        case OPT_NEWER:
            co.only_if_newer = true;
            break;
        case OPT_QUIET_ATTRS:
            co.quiet_attr_failures = true;
            break;
        case OPT_RECURSE:
            co.recurse = true;
            break;
        case OPT_REFLINK:
            co.reflink_mode = static_cast<reflink_policy>(pick(optarg, reflink_words, reflink_values));
            break;
        case OPT_SAME_FS:
            co.same_file_system_only = true;
            break;
        case OPT_SEEN:
            seen = true;
            break;
        case OPT_SKIP:
            co.overwrite_prompt = OVERWRITE_SKIP;
            break;
        case OPT_SPARSE:
            co.sparse_mode = static_cast<sparse_policy>(pick(optarg, sparse_words, sparse_values));
            break;
        case OPT_SYMLINK:
            co.symbolic_link = true;
            break;
        case OPT_UNLINK_AFTER:
            co.unlink_after_open_failure = true;
            break;
        case OPT_UNLINK_BEFORE:
            co.unlink_before_open = true;
            break;
        case OPT_VERBOSE:
            co.verbose_output = true;
            break;
        case OPT_DANGLING:
            co.write_through_dangling = true;
            break;
        case OPT_XATTRS_REQUIRED:
            // Requiring the attributes also turns on keeping them, so --keep-xattrs need not be
            // given too.
            co.keep_xattrs = co.keep_xattrs_required = true;
            break;
        default:
            return 2;
        }
    }
    // After the scan, optind is the index of the first operand. The last operand is the
    // destination and those before it are sources, hence the minimum of two.
    int n = argc - optind;
    if (n < 2) {
        fprintf(stderr, "copy-driver: need a source and a destination\n");
        return 2;
    }
    set_backup_suffix(nullptr);
    // The inode map and the destination record must be ready before the first copy_path call. They
    // serve the whole run, so later sources share the state left by earlier ones.
    inode_map_init();
    init_dest_record(&co);
    // The source record is set up only on request, which lets a test run the engine with or
    // without it.
    if (seen)
        init_src_record(&co);
    const char* dest = argv[argc - 1];
    struct stat status;
    // With several sources the destination is treated as a directory without looking at it. With a
    // single source, stat follows symbolic links, so a link to a directory counts as a directory
    // too.
    bool into_dir = n > 2 || (stat(dest, &status) == 0 && S_ISDIR(status.st_mode));
    bool ok = true;
    for (int i = optind; i < argc - 1; i++) {
        // For source "a/b" and destination "d", the target is "d/b" when copying into a directory
        // and plain "d" otherwise. Both branches give an allocated string, freed at the end of the
        // pass.
        char* target = into_dir ? path_join_or_die(dest, last_name_component(argv[i]), nullptr) : strdup(dest);
        // The last source sits just before the destination: with argc 5 the destination is argv[4]
        // and the flag is set for i == 3.
        co.is_last_file = i == argc - 2;
        bool into_self = false, renamed = false;
        // Using &= still calls copy_path after an earlier failure, so one bad source does not stop
        // the rest. The && guarantees that into_self is read after copy_path has had the chance to
        // set it. The target is given relative to the working directory, so the same string serves
        // as full and relative name.
        ok &= copy_path(argv[i], target, AT_FDCWD, target, 0, &co, &into_self, &renamed) && !into_self;
        free(target);
    }
    free_file_id_records(&co);
    inode_map_free();
    return ok ? 0 : 1;
}
