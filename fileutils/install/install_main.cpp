// install's main flow: start-up, the options, the checks between options
// and operands in their order, and the installs.
#include "fileutils/arg_match.h"
#include "fileutils/backup_names.h"
#include "fileutils/diag.h"
#include "fileutils/dir_creation.h"
#include "fileutils/exit_streams.h"
#include "fileutils/mode_edit.h"
#include "fileutils/option_scan.h"
#include "fileutils/quote.h"
#include "fileutils/savewd.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"
#include "install/inode_map.h"
#include "install/install_program.h"
#include "install_command.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* quoted(const char* name) { return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name); }

// Order matters here: the install values go on top of the general copy defaults, and all of it
// comes before the first option is read.
void start_up(install_command& cmd, char** argv)
{
    record_program_name(argv[0]);
    setlocale(LC_ALL, "");
    bindtextdomain("trindle", "/usr/share/locale");
    textdomain("trindle");
    atexit(stdin_close_at_exit);
    arg_match_set_usage(print_usage);
    copy_options_init(&cmd.co);
    set_install_copy_options(&cmd.co);
    install_config = install_settings();
    // With no mask, the modes passed to mkdir and similar calls take effect in full, such as the
    // 0755 for parents.
    umask(0);
}

void refuse_directory_conflicts(const install_command& cmd)
{
    if (install_config.directory_args && install_config.strip_files)
        diag_error(1, 0, "%s", translate("the strip option may not be used when installing a directory"));
    if (install_config.directory_args && cmd.target_dir)
        diag_error(1, 0, "%s", translate("target directory not allowed when installing a directory"));
}

// Waits for the last option because -b, --backup and -S can each turn backups on. Without them,
// backup_method is not consulted.
void choose_backups(install_command& cmd)
{
    cmd.co.backup_type =
        cmd.make_backups ? backup_type_from_arg_or_env(translate("backup type"), cmd.backup_method) : disabled_backups;
    set_backup_suffix(cmd.suffix);
}

void take_operands(install_command& cmd, int argc, char** argv)
{
    cmd.operands = argv + optind;
    cmd.n_operands = argc - optind;
    // The comparison yields 1 when neither -t nor -d is given, so at least two operands are
    // needed, a source and a destination. With either option it yields 0, and one operand is
    // enough.
    if (cmd.n_operands > (cmd.target_dir == nullptr && !install_config.directory_args))
        return;
    if (cmd.n_operands == 1)
        diag_error(0, 0, translate("missing destination file operand after %s"), quoted(cmd.operands[0]));
    else
        diag_error(0, 0, "%s", translate("missing file operand"));
    print_usage(1);
}

// Settles whether install_files works on a directory or on a single pair: target_dir is set for
// the first and null for the second. -T never probes the last operand, so a directory there isn't
// taken as the target. With -d no choice is needed.
void choose_destination_form(install_command& cmd)
{
    struct stat target_status;
    if (cmd.no_target_dir) {
        if (cmd.target_dir)
            diag_error(1, 0, "%s",
                       translate("cannot combine --target-directory (-t) and "
                                 "--no-target-directory (-T)"));
        if (cmd.n_operands > 2) {
            diag_error(0, 0, translate("extra operand %s"), quoted(cmd.operands[2]));
            print_usage(1);
        }
    } else if (cmd.target_dir) {
        cmd.target_dirfd = open_target_operand(cmd.target_dir, &target_status);
        // With -D a missing directory is made before the first file.
        if (cmd.target_dirfd == -1 && !(cmd.make_leading && errno == ENOENT))
            diag_error(1, errno, translate("failed to access %s"), quoted(cmd.target_dir));
    } else if (!install_config.directory_args) {
        const char* last = cmd.operands[cmd.n_operands - 1];
        int fd = open_target_operand(last, &target_status);
        // The last operand is a directory, so it stops being a source: "a b dir" leaves two
        // operands and target_dir "dir". If it can't be opened as one, two operands still form a
        // source and a destination file, but three or more can't.
        if (fd != -1) {
            cmd.target_dir = last;
            cmd.target_dirfd = fd;
            cmd.n_operands--;
        } else if (cmd.n_operands > 2) {
            diag_error(1, errno, translate("target %s"), quoted(last));
        }
    }
}

// Without -m the default modes in install_config stay as they are.
void compile_mode(const install_command& cmd)
{
    if (!cmd.mode_text)
        return;
    mode_edit* edits = mode_parse(cmd.mode_text);
    if (!edits)
        diag_error(1, 0, translate("invalid mode %s"), quote_name(cmd.mode_text));
    // Both modes start from 0 with no umask, so "u=rw,g=r" gives 0640. They are worked out
    // separately because X adds execute permission for directories: "u=rwX" gives 0600 for files
    // and 0700 for directories.
    install_config.file_mode = mode_apply(0, false, 0, edits, nullptr);
    install_config.dir_mode = mode_apply(0, true, 0, edits, &install_config.dir_mode_bits);
    free(edits);
}

void warn_unused_strip_program(const install_command& cmd)
{
    if (cmd.strip_program_given && !install_config.strip_files)
        diag_error(0, 0, "%s",
                   translate("WARNING: ignoring --strip-program option as -s option was not "
                             "specified"));
}

// Has to run after compile_mode, since it tests the finished file_mode. The clashes with -p and -s
// end the run, while special mode bits bring only a warning.
void check_compare_option(const install_command& cmd)
{
    if (!install_config.compare_first)
        return;
    if (cmd.co.keep_times) {
        diag_error(0, 0, "%s",
                   translate("options --compare (-C) and --preserve-timestamps are "
                             "mutually exclusive"));
        print_usage(1);
    }
    if (install_config.strip_files) {
        diag_error(0, 0, "%s", translate("options --compare (-C) and --strip are mutually exclusive"));
        print_usage(1);
    }
    // Any bit outside the file type and rwx bits counts: 04755 leaves 04000 and warns, 0755 leaves
    // nothing.
    if (install_config.file_mode & ~(S_IFMT | S_IRWXU | S_IRWXG | S_IRWXO))
        diag_error(0, 0, "%s",
                   translate("the --compare (-C) option is ignored when you specify a mode "
                             "with non-permission bits"));
}

bool install_files(install_command& cmd)
{
    if (cmd.target_dir) {
        init_dest_record(&cmd.co);
        bool ok = true;
        // A failed source doesn't stop the loop; the remaining ones are still tried, and one
        // failure is enough to make the result false.
        for (int i = 0; i < cmd.n_operands; i++)
            ok &=
                install_into_dir(cmd.operands[i], cmd.target_dir, &cmd.target_dirfd, i == 0, cmd.make_leading, &cmd.co);
        return ok;
    }
    const char *src = cmd.operands[0], *dst = cmd.operands[1];
    // If -D can't make the parents, the file isn't tried. Passing false allows the working
    // directory to go unrestored when both names are absolute, as no further source follows.
    return (!cmd.make_leading || create_dest_ancestors(src, dst, &cmd.co, false)) &&
           install_to_file(src, dst, AT_FDCWD, dst, &cmd.co);
}

}  // namespace

// The steps depend on each other: operands are counted before the destination form is chosen, and
// modes and ids must be ready before any directory or file is made.
int install_main(int argc, char** argv)
{
    install_command cmd;
    start_up(cmd, argv);
    read_install_options(cmd, argc, argv);

    refuse_directory_conflicts(cmd);
    choose_backups(cmd);
    take_operands(cmd, argc, argv);
    choose_destination_form(cmd);
    compile_mode(cmd);
    warn_unused_strip_program(cmd);
    check_compare_option(cmd);
    resolve_owner_group();

    // With -d nothing is copied, so the run ends here, before the inode map and the final mode are
    // set up.
    if (install_config.directory_args)
        return savewd_for_each_file(cmd.n_operands, cmd.operands, make_directory_operand, &cmd.co);
    // Without an owner to give or a strip to run first, the copy sets the
    // mode itself before it closes the file.
    cmd.co.end_with_final_mode = !install_config.strip_files && install_config.owner_id == static_cast<uid_t>(-1) &&
                                 install_config.group_id == static_cast<gid_t>(-1);
    // Read by the copy from its own options, so it must be set after compile_mode and before
    // install_files.
    cmd.co.final_mode = install_config.file_mode;
    inode_map_init();
    bool ok = install_files(cmd);
    free_file_id_records(&cmd.co);
    inode_map_free();
    return ok ? 0 : 1;
}
