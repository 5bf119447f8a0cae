/*
 * Writes the help text, the short usage hint and the version line. print_usage picks between hint
 * and full help by its status and ends the process in both cases, while print_install_version
 * returns and leaves the exit to show_version. The text goes through translate before printing, so
 * the wording depends on the locale that start_up selects. The program name also has to be
 * recorded by then, since hint and help both print it.
 */
#include "fileutils/diag.h"
#include "fileutils/translate.h"
#include "fileutils/version_text.h"
#include "install/install_program.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char suite_name[] = "VAM trindle";
const char suite_home[] = "https://www.tarvel.org/software/trindle/";

// Closes the full help with the pointers to further documentation. It is not used for the short
// hint.
void print_trailer()
{
    printf(translate("\n%s online help: <%s>\n"), suite_name, suite_home);
    // A null second argument only asks for the current message locale and changes nothing. The
    // answer itself can be null, hence the test before the comparisons.
    const char* locale = setlocale(LC_MESSAGES, nullptr);
    // The note on translations is for readers of translated text, so it is left out for C, POSIX
    // and names starting with "en_". For example, "en_US.UTF-8" prints nothing and "de_DE.UTF-8"
    // prints the note.
    if (locale && strcmp(locale, "C") != 0 && strcmp(locale, "POSIX") != 0 && strncmp(locale, "en_", 3) != 0)
        fputs(translate("Report any translation bugs to "
                        "<https://www.tarvel.org/translation/trindle/>\n"),
              stdout);
    // The command name is appended straight to suite_home, which therefore has to keep its final
    // slash.
    printf(translate("Full documentation <%s%s>\n"), suite_home, "install");
    // The two arguments are joined without a separator, so the second brings its own leading
    // space: the node printed is "install invocation".
    printf(translate("or available locally via: info '(trindle) %s%s'\n"), "install", " invocation");
}

}  // namespace

// Never returns, and callers count on that: read_install_options would otherwise call a null
// handler, and take_operands would go on with too few operands. start_up also registers it with
// the argument matcher.
void print_usage(int status)
{
    // An error gets one line on stderr, keeping stdout free for real output; only a status of 0
    // reaches the long text on stdout.
    if (status != 0) {
        fprintf(stderr, translate("Try '%s --help' for more information.\n"), program_name_str);
        exit(status);
    }
    const char* name = program_name_str;
    // The format has four %s, one for each form of the command line, so the name is passed four
    // times. A form added or removed here, or in a translation, must keep both counts equal.
    printf(translate("Usage: %s [OPTION]... [-T] SOURCE DEST\n"
                     "  or:  %s [OPTION]... SOURCE... DIRECTORY\n"
                     "  or:  %s [OPTION]... -t DIRECTORY SOURCE...\n"
                     "  or:  %s [OPTION]... -d DIRECTORY...\n"),
           name, name, name, name);
    // From here the blocks are printed with fputs, which takes no format, so a percent sign in
    // them or in their translations would be printed as it stands.
    fputs(translate("\n"
                    "This install program copies files (often just compiled) into destination\n"
                    "locations you choose.  If you want to download and install a ready-to-use\n"
                    "package on a VAM/Linux system, you should instead be using a package manager\n"
                    "like yum(1) or apt-get(1).\n"
                    "\n"
                    "In the first three forms, copy SOURCE to DEST or multiple SOURCE(s) to\n"
                    "the existing DIRECTORY, while setting permission modes and owner/group.\n"
                    "In the 4th form, create all components of the given DIRECTORY(ies).\n"),
          stdout);
    fputs(translate("\nMandatory arguments to long options are mandatory for short options too.\n"), stdout);
    // Each block is looked up as a whole, so changing even one space in it means that an existing
    // translation no longer matches. The option names repeat those in install_cli.cpp by hand and
    // have to be changed together with them.
    fputs(translate("      --backup[=CONTROL]  make a backup of each existing destination file\n"
                    "  -b                  like --backup but does not accept an argument\n"
                    "  -c                  (ignored)\n"
                    "  -C, --compare       compare content of source and destination files, and\n"
                    "                        if no change to content, ownership, and permissions,\n"
                    "                        do not modify the destination at all\n"
                    "  -d, --directory     treat all arguments as directory names; create all\n"
                    "                        components of the specified directories\n"),
          stdout);
    fputs(translate("  -D                  create all leading components of DEST except the last,\n"
                    "                        or all components of --target-directory,\n"
                    "                        then copy SOURCE to DEST\n"),
          stdout);
    // The promise about -v is kept by take_debug, which sets both output flags.
    fputs(translate("      --debug         explain how a file is copied.  Implies -v\n"), stdout);
    fputs(translate("  -g, --group=GROUP   set group ownership, instead of process' current group\n"
                    "  -m, --mode=MODE     set permission mode (as in chmod), instead of rwxr-xr-x\n"
                    "  -o, --owner=OWNER   set ownership (super-user only)\n"),
          stdout);
    fputs(translate("  -p, --preserve-timestamps   apply access/modification times of SOURCE files\n"
                    "                        to corresponding destination files\n"
                    "  -s, --strip         strip symbol tables\n"
                    "      --strip-program=PROGRAM  program used to strip binaries\n"
                    "  -S, --suffix=SUFFIX  override the usual backup suffix\n"
                    "  -t, --target-directory=DIRECTORY  copy all SOURCE arguments into DIRECTORY\n"
                    "  -T, --no-target-directory  treat DEST as a normal file\n"),
          stdout);
    fputs(translate("  -v, --verbose       print the name of each created file or directory\n"), stdout);
    fputs(translate("      --preserve-context  preserve SELinux security context\n"
                    "  -Z                      set SELinux security context of destination\n"
                    "                            file and each created directory to default type\n"
                    "      --context[=CTX]     like -Z, or if CTX is specified then set the\n"
                    "                            SELinux or SMACK security context to CTX\n"),
          stdout);
    fputs(translate("      --help        display this help and exit\n"), stdout);
    fputs(translate("      --version     output version information and exit\n"), stdout);
    fputs(translate("\n"
                    "The backup suffix is '~', unless set with --suffix or SIMPLE_BACKUP_SUFFIX.\n"
                    "The version control method may be selected via the --backup option or through\n"
                    "the VERSION_CONTROL environment variable.  Here are the values:\n"
                    "\n"),
          stdout);
    fputs(translate("  none, off       never make backups (even if --backup is given)\n"
                    "  numbered, t     make numbered backups\n"
                    "  existing, nil   numbered if numbered backups exist, simple otherwise\n"
                    "  simple, never   always make simple backups\n"),
          stdout);
    print_trailer();
    // Status is 0 here, as any other value has left at the top. exit also runs the handler that
    // start_up registered with atexit.
    exit(status);
}

void print_install_version()
{
    // The list of authors has variable length and ends with a null pointer. The cast gives that
    // end mark the same type as the names before it, which matters because variadic arguments are
    // not converted to a declared parameter type.
    print_version(stdout, "install", suite_name, "9.4",
                  author_name_display("Tarvel base developers", "Tarvel base developers"),
                  static_cast<const char*>(nullptr));
}
