// install's command line from NUL-separated input: the first two words are
// VERSION_CONTROL and SIMPLE_BACKUP_SUFFIX (empty: unset), the rest the
// arguments. The options are scanned with install's own table and their
// operands read as install reads them: modes, owner and group numbers, the
// backup method and suffix, and the backup name of each file operand in a
// directory of earlier backups.
#include "fileutils/arg_match.h"
#include "fileutils/backup_names.h"
#include "fileutils/file_names.h"
#include "fileutils/mode_edit.h"
#include "install/install_program.h"
#include "fuzz_words.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct usage_exit {};

[[noreturn]] void throw_usage_exit(int) { throw usage_exit(); }

const char* const backup_fixtures[] = {"f", "f.~1~", "f.~9~", "f.~x~", "g.~99~", "g.~100~x"};

char fixture_dir[] = "/tmp/install-options-fuzz.XXXXXX";

void remove_fixture_dir()
{
    for (const char* name : backup_fixtures) {
        std::string path = std::string(fixture_dir) + "/" + name;
        unlink(path.c_str());
    }
    rmdir(fixture_dir);
}

int open_fixture_dir()
{
    if (!mkdtemp(fixture_dir))
        abort();
    atexit(remove_fixture_dir);
    int fd = open(fixture_dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        abort();
    for (const char* name : backup_fixtures) {
        int file = openat(fd, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0)
            abort();
        close(file);
    }
    return fd;
}

int fixture_fd()
{
    static int fd = open_fixture_dir();
    return fd;
}

void check_mode(const char* text)
{
    mode_edit* edits = mode_parse(text);
    if (!edits)
        return;
    mode_t dir_bits = 0;
    mode_t file_mode = mode_apply(0, false, 0, edits, nullptr);
    mode_t dir_mode = mode_apply(0, true, 0, edits, &dir_bits);
    free(edits);
    if ((file_mode | dir_mode | dir_bits) & ~07777u)
        abort();
}

void check_owner_number(const char* text)
{
    uintmax_t value;
    if (parse_owner_id(text, &value) && (value > 4294967295u || strchr(text, '-')))
        abort();
}

bool is_number_tail(const char* tail)
{
    if (tail[0] != '.' || tail[1] != '~' || tail[2] < '1' || tail[2] > '9')
        return false;
    const char* p = tail + 2;
    while (*p >= '0' && *p <= '9')
        p++;
    return p[0] == '~' && p[1] == '\0';
}

// The backup name keeps the operand's directory and base (up to a cut that
// ends in "~" for a name too long) followed by the suffix or a number, and
// never names the operand itself.
void check_backup_name(const char* operand, backup_style style)
{
    char* backup = build_backup_name(fixture_fd(), operand, style, false);
    if (!backup)
        return;
    // The operand up to the end of its last component.
    const char* base = last_name_component(operand);
    const size_t base_offset = static_cast<size_t>(base - operand);
    const std::string name(operand, base_offset + last_component_length(base));
    const std::string result(backup);
    free(backup);
    if (result == name || result.compare(0, base_offset, name, 0, base_offset) != 0)
        abort();
    if (result.compare(0, name.size(), name) == 0) {
        const char* tail = result.c_str() + name.size();
        // A name cut to the length limit may keep the whole base.
        const bool cut = strcmp(tail, "~") == 0;
        const bool suffixed = strcmp(tail, backup_suffix) == 0;
        const bool numbered = is_number_tail(tail);
        if (!cut && (style == suffix_backups     ? !suffixed
                     : style == numbered_backups ? !numbered
                                                 : !suffixed && !numbered))
            abort();
    } else if (result.back() != '~' || name.compare(base_offset, result.size() - 1 - base_offset, result, base_offset,
                                                    result.size() - 1 - base_offset) != 0) {
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words = split_fuzz_words(data, size);
    if (words.size() < 2)
        return 0;
    for (const char* variable : {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}) {
        const std::string& value = words.front();
        if (value.empty())
            unsetenv(variable);
        else
            setenv(variable, value.c_str(), 1);
        words.erase(words.begin());
    }
    words.insert(words.begin(), "install");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    std::vector<char*> original(argv.begin(), argv.end() - 1);

    arg_match_set_usage(throw_usage_exit);
    bool make_backups = false;
    const char* method = nullptr;
    const char* suffix = nullptr;
    optind = 0;
    opterr = 0;
    int c;
    while ((c = option_next(argc, argv.data(), install_short_options, install_long_options, nullptr)) != -1) {
        switch (c) {
        case 'm':
            check_mode(optarg);
            break;
        case 'o':
        case 'g':
            check_owner_number(optarg);
            break;
        case 'b':
            make_backups = true;
            if (optarg)
                method = optarg;
            break;
        case 'S':
            make_backups = true;
            suffix = optarg;
            break;
        case 't':
        case STRIP_PROGRAM_OPTION:
            if (!optarg)
                abort();
            break;
        case 'c':
        case 'C':
        case 's':
        case 'D':
        case 'd':
        case 'p':
        case 'T':
        case 'v':
        case 'Z':
        case '?':
        case DEBUG_OPTION:
        case PRESERVE_CONTEXT_OPTION:
        case HELP_OPTION:
        case VERSION_OPTION:
            break;
        default:
            abort();
        }
    }
    // Scanning only reorders the arguments.
    std::vector<char*> scanned(argv.begin(), argv.end() - 1);
    std::sort(original.begin(), original.end());
    std::sort(scanned.begin(), scanned.end());
    if (optind < 1 || optind > argc || scanned != original || argv[argc])
        abort();

    if (!make_backups)
        return 0;
    backup_style style;
    try {
        style = backup_type_from_arg_or_env("backup type", method);
    } catch (const usage_exit&) {
        return 0;
    }
    // The suffix is its own last name component: slashes only at its end.
    set_backup_suffix(suffix);
    const char* slash = strchr(backup_suffix, '/');
    if (!*backup_suffix || slash == backup_suffix || (slash && slash[strspn(slash, "/")] != '\0'))
        abort();
    if (style == disabled_backups)
        return 0;
    for (int i = optind; i < argc; i++)
        if (*argv[i])
            check_backup_name(argv[i], style);
    return 0;
}
