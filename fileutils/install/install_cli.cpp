// install's command line: its option tables, the copy settings for
// installing, and one handler for each option.
#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"
#include "fileutils/option_scan.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"
#include "install/install_program.h"
#include "install_command.h"

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>

// Shared by the option handlers, the checks in install_main.cpp and the install steps. start_up
// assigns a fresh install_settings before the options are read, so a value stored here earlier
// than that would be lost.
install_settings install_config;

// A colon marks a letter that needs an argument: g, m, o, t and S. b and Z have none, so only
// their long forms, --backup and --context, can carry a value.
const char install_short_options[] = "bcCsDdg:m:o:pt:TvS:Z";

// The second field is 0 for no argument, 1 for a required one and 2 for an optional one. The last
// field is the code handed back; using the short letter there brings both spellings to the same
// handler. The all-zero entry ends the table and must stay last.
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

// Runs after copy_options_init and before the options are read, since handlers such as
// take_verbose and take_preserve_timestamps then change single fields on top of these values.
void set_install_copy_options(copy_options* co)
{
    // Only a starting value: choose_backups sets this field again once all options are known.
    co->backup_type = disabled_backups;
    co->follow_links = FOLLOW_ALWAYS;
    co->overwrite_prompt = OVERWRITE_UNSET;
    co->sparse_mode = SPARSE_AUTO;
    // 0600, for the owner alone. The mode asked for comes from final_mode or, after the copy, from
    // apply_owner_and_mode.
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

namespace {

using option_handler = void (*)(install_command& cmd, const char* arg);

// The argument is null for -b and for a bare --backup, and a method given earlier then stays:
// "--backup=numbered -b" still ends with "numbered".
void take_backup(install_command& cmd, const char* arg)
{
    cmd.make_backups = true;
    if (arg)
        cmd.backup_method = arg;
}

// -c still needs an entry in the table, because a code without a handler ends the run with the
// usage hint.
void ignore_option(install_command&, const char*) {}

void take_compare(install_command&, const char*) { install_config.compare_first = true; }

void take_strip(install_command&, const char*)
{
    install_config.strip_files = true;
    // An ignored SIGCHLD is inherited across exec. The kernel would then discard the exit status
    // of the strip child, and waiting for it would fail with ECHILD.
    signal(SIGCHLD, SIG_DFL);
}

void take_debug(install_command& cmd, const char*)
{
    cmd.co.debug_output = true;
    cmd.co.verbose_output = true;
}

// Conflicts with -s and -t are checked after the last option, so their order on the command line
// doesn't matter.
void take_directory(install_command&, const char*) { install_config.directory_args = true; }

void take_make_leading(install_command& cmd, const char*) { cmd.make_leading = true; }

// Keeps the pointer into argv, so a repeated -g replaces the earlier name. The name becomes an id
// later, in resolve_owner_group.
void take_group(install_command&, const char* arg) { install_config.group_name = arg; }

// Kept as text until compile_mode parses it, so of several -m options only the last is parsed.
void take_mode(install_command& cmd, const char* arg) { cmd.mode_text = arg; }

void take_owner(install_command&, const char* arg) { install_config.owner_name = arg; }

void take_preserve_timestamps(install_command& cmd, const char*) { cmd.co.keep_times = true; }

void take_strip_program(install_command& cmd, const char* arg)
{
    install_config.strip_program = dup_string_or_die(arg);
    // Lets warn_unused_strip_program notice a program named without -s, which it can't do before
    // all options are read.
    cmd.strip_program_given = true;
}

// A suffix alone turns backups on, with no -b needed.
void take_suffix(install_command& cmd, const char* arg)
{
    cmd.make_backups = true;
    cmd.suffix = arg;
}

// Where a repeated -m or -S takes the last value, a second -t ends the run with status 1.
void take_target_directory(install_command& cmd, const char* arg)
{
    if (cmd.target_dir)
        diag_error(1, 0, "%s", translate("multiple target directories specified"));
    cmd.target_dir = arg;
}

void take_no_target_directory(install_command& cmd, const char*) { cmd.no_target_dir = true; }

void take_verbose(install_command& cmd, const char*) { cmd.co.verbose_output = true; }

// Status 0 makes this a warning only, and the run goes on.
void warn_preserve_context(install_command&, const char*)
{
    diag_error(0, 0, "%s",
               translate("WARNING: ignoring --preserve-context; "
                         "this kernel is not SELinux-enabled"));
}

void warn_context(install_command&, const char* arg)
{
    // Null for -Z and for a bare --context, which pass without a message; only --context=CTX is
    // warned about.
    if (arg)
        diag_error(0, 0, "%s",
                   translate("warning: ignoring --context; "
                             "it requires an SELinux-enabled kernel"));
}

void show_help(install_command&, const char*) { print_usage(0); }

void show_version(install_command&, const char*)
{
    print_install_version();
    exit(EXIT_SUCCESS);
}

struct option_entry {
    int code;
    option_handler handle;
};

// Each code returned through the two option tables needs an entry here, or a valid option would be
// answered with the usage hint.
constexpr option_entry option_handlers[] = {
    {'b', take_backup},
    {'c', ignore_option},
    {'C', take_compare},
    {'s', take_strip},
    {DEBUG_OPTION, take_debug},
    {'d', take_directory},
    {'D', take_make_leading},
    {'g', take_group},
    {'m', take_mode},
    {'o', take_owner},
    {'p', take_preserve_timestamps},
    {STRIP_PROGRAM_OPTION, take_strip_program},
    {'S', take_suffix},
    {'t', take_target_directory},
    {'T', take_no_target_directory},
    {'v', take_verbose},
    {PRESERVE_CONTEXT_OPTION, warn_preserve_context},
    {'Z', warn_context},
    {HELP_OPTION, show_help},
    {VERSION_OPTION, show_version},
};

option_handler handler_of(int code)
{
    for (const option_entry& entry : option_handlers)
        if (entry.code == code)
            return entry.handle;
    return nullptr;
}

}  // namespace

// Leaves optind at the first operand, where take_operands picks up.
void read_install_options(install_command& cmd, int argc, char** argv)
{
    int c;
    while ((c = option_next(argc, argv, install_short_options, install_long_options, nullptr)) != -1) {
        option_handler handle = handler_of(c);
        // print_usage exits, so the null handler is never called.
        if (!handle)
            print_usage(1);
        handle(cmd, optarg);
    }
}
