#include "fileutils/arg_match.h"
#include "fileutils/backup_names.h"
#include "fileutils/checked_alloc.h"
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

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

install_settings install_config;

namespace {

const char *quoted(const char *name)
{
    return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name);
}

} // namespace

const char install_short_options[] = "bcCsDdg:m:o:pt:TvS:Z";

const long_option install_long_options[] = {
    {"backup", 2, nullptr, 'b'},
    {"compare", 0, nullptr, 'C'},
    {"context", 2, nullptr, 'Z'},
    {"debug", 0, nullptr, DEBUG_OPTION},
    {"directory", 0, nullptr, 'd'},
    {"group", 1, nullptr, 'g'},
    {"mode", 1, nullptr, 'm'},
    {"no-target-directory", 0, nullptr, 'T'},
    {"owner", 1, nullptr, 'o'},
    {"preserve-timestamps", 0, nullptr, 'p'},
    {"preserve-context", 0, nullptr, PRESERVE_CONTEXT_OPTION},
    {"strip", 0, nullptr, 's'},
    {"strip-program", 1, nullptr, STRIP_PROGRAM_OPTION},
    {"suffix", 1, nullptr, 'S'},
    {"target-directory", 1, nullptr, 't'},
    {"verbose", 0, nullptr, 'v'},
    {"help", 0, nullptr, HELP_OPTION},
    {"version", 0, nullptr, VERSION_OPTION},
    {nullptr, 0, nullptr, 0},
};

void set_install_copy_options(copy_options *co)
{
    co->backup_type = disabled_backups;
    co->follow_links = FOLLOW_ALWAYS;
    co->overwrite_prompt = OVERWRITE_UNSET;
    co->sparse_mode = SPARSE_AUTO;
    co->create_mode = S_IRUSR | S_IWUSR;
    co->regular_only = true;
    co->unlink_before_open = true;
    co->unlink_after_open_failure = false;
    co->hard_link = false;
    co->moving = false;
    co->no_copy_fallback = false;
    co->installing = true;
    co->same_file_system_only = false;
    co->keep_owner = false;
    co->keep_mode = false;
    co->keep_times = false;
    co->mode_not_kept_explicitly = false;
    co->context_label_handle = nullptr;
    co->keep_links = false;
    co->copy_data = true;
    co->keep_required = false;
    co->keep_context = false;
    co->keep_context_required = false;
    co->keep_xattrs = false;
    co->keep_xattrs_required = false;
    co->quiet_attr_failures = false;
    co->recurse = false;
    co->force_mode = true;
    co->symbolic_link = false;
    co->only_if_newer = false;
    co->verbose_output = false;
    co->debug_output = false;
    co->stdin_is_tty = false;
    co->write_through_dangling = false;
    co->reflink_mode = REFLINK_AUTO;
    co->created_dests = nullptr;
    co->seen_sources = nullptr;
}

int install_main(int argc, char **argv)
{
    record_program_name(argv[0]);
    setlocale(LC_ALL, "");
    bindtextdomain("trindle", "/usr/share/locale");
    textdomain("trindle");
    atexit(stdin_close_at_exit);
    arg_match_set_usage(print_usage);

    copy_options co;
    copy_options_init(&co);
    set_install_copy_options(&co);
    install_settings &cfg = install_config;
    cfg = install_settings();
    umask(0);

    bool make_backups = false;
    const char *backup_method = nullptr;
    const char *suffix = nullptr;
    const char *mode_text = nullptr;
    const char *target_dir = nullptr;
    bool no_target_dir = false;
    bool make_leading = false;
    bool strip_program_given = false;

    int c;
    while ((c = option_next(argc, argv, install_short_options, install_long_options, nullptr)) != -1) {
        switch (c) {
        case 'b':
            make_backups = true;
            if (optarg)
                backup_method = optarg;
            break;
        case 'c':
            break;
        case 'C':
            cfg.compare_first = true;
            break;
        case 's':
            cfg.strip_files = true;
            signal(SIGCHLD, SIG_DFL);
            break;
        case DEBUG_OPTION:
            co.debug_output = true;
            co.verbose_output = true;
            break;
        case 'd':
            cfg.directory_args = true;
            break;
        case 'D':
            make_leading = true;
            break;
        case 'g':
            cfg.group_name = optarg;
            break;
        case 'm':
            mode_text = optarg;
            break;
        case 'o':
            cfg.owner_name = optarg;
            break;
        case 'p':
            co.keep_times = true;
            break;
        case STRIP_PROGRAM_OPTION:
            cfg.strip_program = dup_string_or_die(optarg);
            strip_program_given = true;
            break;
        case 'S':
            make_backups = true;
            suffix = optarg;
            break;
        case 't':
            if (target_dir)
                diag_error(1, 0, "%s", translate("multiple target directories specified"));
            target_dir = optarg;
            break;
        case 'T':
            no_target_dir = true;
            break;
        case 'v':
            co.verbose_output = true;
            break;
        case PRESERVE_CONTEXT_OPTION:
            diag_error(0, 0, "%s",
                       translate("WARNING: ignoring --preserve-context; "
                                 "this kernel is not SELinux-enabled"));
            break;
        case 'Z':
            if (optarg)
                diag_error(0, 0, "%s",
                           translate("warning: ignoring --context; "
                                     "it requires an SELinux-enabled kernel"));
            break;
        case HELP_OPTION:
            print_usage(0);
        case VERSION_OPTION:
            print_install_version();
            return 0;
        default:
            print_usage(1);
        }
    }

    if (cfg.directory_args && cfg.strip_files)
        diag_error(1, 0, "%s",
                   translate("the strip option may not be used when installing a directory"));
    if (cfg.directory_args && target_dir)
        diag_error(1, 0, "%s", translate("target directory not allowed when installing a directory"));

    co.backup_type = make_backups ? backup_type_from_arg_or_env(translate("backup type"), backup_method)
                                  : disabled_backups;
    set_backup_suffix(suffix);

    char **operands = argv + optind;
    int n_operands = argc - optind;
    if (n_operands <= (target_dir == nullptr && !cfg.directory_args)) {
        if (n_operands == 1)
            diag_error(0, 0, translate("missing destination file operand after %s"),
                       quoted(operands[0]));
        else
            diag_error(0, 0, "%s", translate("missing file operand"));
        print_usage(1);
    }

    int target_dirfd = AT_FDCWD;
    struct stat target_status;
    if (no_target_dir) {
        if (target_dir)
            diag_error(1, 0, "%s",
                       translate("cannot combine --target-directory (-t) and "
                                 "--no-target-directory (-T)"));
        if (n_operands > 2) {
            diag_error(0, 0, translate("extra operand %s"), quoted(operands[2]));
            print_usage(1);
        }
    } else if (target_dir) {
        target_dirfd = open_target_operand(target_dir, &target_status);
        if (target_dirfd == -1 && !(make_leading && errno == ENOENT))
            diag_error(1, errno, translate("failed to access %s"), quoted(target_dir));
    } else if (!cfg.directory_args) {
        const char *last = operands[n_operands - 1];
        int fd = open_target_operand(last, &target_status);
        if (fd != -1) {
            target_dir = last;
            target_dirfd = fd;
            n_operands--;
        } else if (n_operands > 2) {
            diag_error(1, errno, translate("target %s"), quoted(last));
        }
    }

    if (mode_text) {
        mode_edit *edits = mode_parse(mode_text);
        if (!edits)
            diag_error(1, 0, translate("invalid mode %s"), quote_name(mode_text));
        cfg.file_mode = mode_apply(0, false, 0, edits, nullptr);
        cfg.dir_mode = mode_apply(0, true, 0, edits, &cfg.dir_mode_bits);
        free(edits);
    }

    if (strip_program_given && !cfg.strip_files)
        diag_error(0, 0, "%s",
                   translate("WARNING: ignoring --strip-program option as -s option was not "
                             "specified"));

    if (cfg.compare_first) {
        if (co.keep_times) {
            diag_error(0, 0, "%s",
                       translate("options --compare (-C) and --preserve-timestamps are "
                                 "mutually exclusive"));
            print_usage(1);
        }
        if (cfg.strip_files) {
            diag_error(0, 0, "%s",
                       translate("options --compare (-C) and --strip are mutually exclusive"));
            print_usage(1);
        }
        if (cfg.file_mode & ~(S_IFMT | S_IRWXU | S_IRWXG | S_IRWXO))
            diag_error(0, 0, "%s",
                       translate("the --compare (-C) option is ignored when you specify a mode "
                                 "with non-permission bits"));
    }

    resolve_owner_group();

    if (cfg.directory_args)
        return savewd_for_each_file(n_operands, operands, make_directory_operand, &co);

    inode_map_init();
    bool ok = true;
    if (target_dir) {
        init_dest_record(&co);
        for (int i = 0; i < n_operands; i++)
            ok &= install_into_dir(operands[i], target_dir, &target_dirfd, i == 0, make_leading,
                                   &co);
    } else {
        ok = (!make_leading || create_dest_ancestors(operands[0], operands[1], &co, false))
            && install_to_file(operands[0], operands[1], AT_FDCWD, operands[1], &co);
    }
    free_file_id_records(&co);
    inode_map_free();
    return ok ? 0 : 1;
}
