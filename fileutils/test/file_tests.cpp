/*
 * Answers the unary and binary file tests from file status, access checks and terminal checks.
 * unary_file_test maps a letter to one of the helpers, and the binary tests compare two files by
 * modification time or identity. A failed status call gives false, except that a missing file on
 * one side can make the other count as newer or older.
 */
#include "file_tests.h"

#include "fileutils/integer_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The nanoseconds decide only when the seconds are equal.
int compare_times(const timespec& a, const timespec& b)
{
    if (a.tv_sec != b.tv_sec)
        return a.tv_sec < b.tv_sec ? -1 : 1;
    if (a.tv_nsec != b.tv_nsec)
        return a.tv_nsec < b.tv_nsec ? -1 : 1;
    return 0;
}

// stat follows symbolic links, so callers see the file a link points to.
bool stat_ok(const char* name, struct stat* st) { return stat(name, st) == 0; }

bool has_mode_bit(const char* name, mode_t bit)
{
    struct stat st;
    return stat_ok(name, &st) && (st.st_mode & bit);
}

bool has_type(const char* name, mode_t type)
{
    struct stat st;
    // The type is a number inside the S_IFMT bits, not a single flag, so it has to be compared
    // whole after masking.
    return stat_ok(name, &st) && (st.st_mode & S_IFMT) == type;
}

// The file's owner or group (field) equals the effective ID; false also
// when the ID call fails with its error value and a set error number.
template <typename Id>
bool matches_effective_id(const char* name, Id (*effective_id)(), Id stat::*field)
{
    struct stat st;
    if (!stat_ok(name, &st))
        return false;
    // A successful call does not clear errno, so an old error would otherwise be taken for a
    // failure of this one.
    errno = 0;
    Id id = effective_id();
    if (id == static_cast<Id>(-1) && errno)
        return false;
    return st.*field == id;
}

bool modified_since_read(const char* name)
{
    struct stat st;
    // Equal times count as not modified.
    return stat_ok(name, &st) && compare_times(st.st_mtim, st.st_atim) > 0;
}

bool is_terminal_descriptor(const char* operand)
{
    // Ends the program with a syntax error when the operand is no integer, so strtol starts at a
    // sign or digit.
    const char* digits = integer_operand(operand);
    errno = 0;
    char* end;
    long fd = strtol(digits, &end, 10);
    // Covers overflow of long and values outside int. Without the upper bound, 4294967296 would be
    // narrowed to descriptor 0.
    if (errno || fd < 0 || fd > INT_MAX)
        return false;
    return isatty(static_cast<int>(fd));
}

// *when is set only on success; callers must not read it after false.
bool modification_time(const char* name, timespec* when)
{
    struct stat st;
    if (!stat_ok(name, &st))
        return false;
    *when = st.st_mtim;
    return true;
}

}  // namespace

// strchr also finds the terminating NUL, so without the first check '\0' would pass as a letter.
// The letters must match the cases of unary_file_test.
bool is_unary_test_letter(char op) { return op && strchr("bcdefgGhLknNOprsStuwxz", op); }

bool unary_file_test(char op, const char* operand)
{
    struct stat st;
    switch (op) {
    case 'e':
        return stat_ok(operand, &st);
    case 'f':
        return has_type(operand, S_IFREG);
    case 'd':
        return has_type(operand, S_IFDIR);
    case 'b':
        return has_type(operand, S_IFBLK);
    case 'c':
        return has_type(operand, S_IFCHR);
    case 'p':
        return has_type(operand, S_IFIFO);
    case 'S':
        return has_type(operand, S_IFSOCK);
    case 'h':
    case 'L':
        // lstat looks at the link itself; stat would report the target and never a link.
        return lstat(operand, &st) == 0 && S_ISLNK(st.st_mode);
    case 's':
        return stat_ok(operand, &st) && st.st_size > 0;
    case 'u':
        return has_mode_bit(operand, S_ISUID);
    case 'g':
        return has_mode_bit(operand, S_ISGID);
    case 'k':
        return has_mode_bit(operand, S_ISVTX);
    case 'r':
        // Access is judged by the effective IDs, not the real ones that access would use.
        return euidaccess(operand, R_OK) == 0;
    case 'w':
        return euidaccess(operand, W_OK) == 0;
    case 'x':
        return euidaccess(operand, X_OK) == 0;
    case 'O':
        return matches_effective_id<uid_t>(operand, geteuid, &stat::st_uid);
    case 'G':
        return matches_effective_id<gid_t>(operand, getegid, &stat::st_gid);
    case 'N':
        return modified_since_read(operand);
    case 't':
        return is_terminal_descriptor(operand);
    case 'n':
        return operand[0] != '\0';
    case 'z':
        return operand[0] == '\0';
    default:
        return false;
    }
}

bool file_newer_than(const char* left, const char* right)
{
    timespec a, b;
    if (!modification_time(left, &a))
        return false;
    // An existing left file is newer than a missing right one. The short circuit keeps b from
    // being read when it was not filled.
    return !modification_time(right, &b) || compare_times(a, b) > 0;
}

bool file_older_than(const char* left, const char* right)
{
    timespec a, b;
    if (!modification_time(right, &b))
        return false;
    return !modification_time(left, &a) || compare_times(a, b) < 0;
}

bool same_file(const char* left, const char* right)
{
    struct stat a, b;
    // Inode numbers are unique only within a device, so both must match. Hard links and links to
    // the same target count as one file.
    return stat_ok(left, &a) && stat_ok(right, &b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
