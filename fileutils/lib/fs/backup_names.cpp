/*
 * Works out the name under which a file's old contents are kept, and can rename the file to it in
 * the same step. An argument or environment word is first turned into a style; the builder then
 * appends either the shared suffix or the next free number. Numbers come from a scan of the file's
 * own directory, repeated when a numbered rename finds its target taken. The suffix is a global
 * pointer, filled in on first use if nobody has set it.
 */
#include "fileutils/backup_names.h"

#include "fileutils/arg_match.h"
#include "fileutils/diag.h"
#include "fileutils/dir_listing.h"
#include "fileutils/file_names.h"
#include "fileutils/safe_fd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

const char* backup_suffix = nullptr;

namespace {

// Parallel to method_values: word i here selects value i there, so both tables must change
// together.
const char* const method_words[] = {"none", "off", "simple", "never", "existing", "nil", "numbered", "t", nullptr};
const backup_style method_values[] = {
    disabled_backups,
    disabled_backups,
    suffix_backups,
    suffix_backups,
    numbered_if_present_backups,
    numbered_if_present_backups,
    numbered_backups,
    numbered_backups,
};

backup_style match_method(const char* context, const char* word)
{
    ptrdiff_t index =
        arg_match_or_die(context, word, method_words, method_values, sizeof method_values[0], arg_match_die, true);
    return method_values[index];
}

// SEARCH_NEW leaves the buffer as the caller filled it. The next two tell whether the new number
// has as many digits as the highest one found, or one more.
enum numbered_search {
    SEARCH_NEW,
    SEARCH_SAME_LENGTH,
    SEARCH_LONGER,
    SEARCH_NOMEM
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Looks for the highest numbered backup of base in the directory and puts
// the next number after name_length in *buffer.
numbered_search scan_numbered(DIR* dir, char** buffer, size_t* size, size_t name_length, const char* base,
                              size_t base_length)
{
    numbered_search result = SEARCH_NEW;
    // The caller has already put .~1~ after the name, so the first candidate is the one-digit
    // number 1; an existing .~1~ ties with it and moves it to 2.
    size_t candidate_digits = 1;
    errno = 0;
    while (struct dirent* entry = readdir(dir)) {
        const char* entry_name = entry->d_name;
        size_t entry_length = strlen(entry_name);
        if (entry_length < base_length + 4)
            continue;
        if (memcmp(entry_name, base, base_length) != 0 || entry_name[base_length] != '.' ||
            entry_name[base_length + 1] != '~')
            continue;
        const char* digits = entry_name + base_length + 2;
        // Leading zeros are refused, so a longer digit string is a larger number and equal lengths
        // compare bytewise. Numbers stay text and cannot overflow.
        if (!(*digits >= '1' && *digits <= '9'))
            continue;
        size_t digit_count = 0;
        bool all_nines = true;
        while (is_digit(digits[digit_count])) {
            all_nines &= digits[digit_count] == '9';
            digit_count++;
        }
        if (digits[digit_count] != '~' || digits[digit_count + 1] != '\0')
            continue;
        const char* candidate = *buffer + name_length + 2;
        if (digit_count < candidate_digits ||
            (digit_count == candidate_digits && memcmp(digits, candidate, digit_count) < 0))
            continue;
        // A number made of nines gains a digit: 99 needs three for 100. The other bytes are the
        // leading .~ and the closing ~ with its terminator.
        size_t new_digits = digit_count + all_nines;
        size_t needed = name_length + 2 + new_digits + 2;
        if (*size < needed) {
            size_t grown = needed + needed / 2;
            char* bigger = static_cast<char*>(realloc(*buffer, grown));
            if (!bigger) {
                errno = ENOMEM;
                return SEARCH_NOMEM;
            }
            *buffer = bigger;
            *size = grown;
        }
        char* q = *buffer + name_length;
        *q++ = '.';
        *q++ = '~';
        if (all_nines)
            *q++ = '0';
        memcpy(q, digits, digit_count);
        q[digit_count] = '~';
        q[digit_count + 1] = '\0';
        char* last = q + digit_count - 1;
        // Adds one in decimal on the text: 129 becomes 120, then 130. For 99 the buffer holds 099,
        // so the carry stops at the extra 0 and gives 100.
        while (*last == '9')
            *last-- = '0';
        ++*last;
        candidate_digits = new_digits;
        result = all_nines ? SEARCH_LONGER : SEARCH_SAME_LENGTH;
    }
    return result;
}

}  // namespace

// Keeps the pointer, not a copy, so the string must outlive later backups. An explicit suffix that
// is empty or has a directory part falls back to ~ without a look at the environment.
void set_backup_suffix(const char* suffix)
{
    const char* candidate = suffix ? suffix : getenv("SIMPLE_BACKUP_SUFFIX");
    if (candidate && *candidate && last_name_component(candidate) == candidate)
        backup_suffix = candidate;
    else
        backup_suffix = "~";
}

backup_style backup_type_from_arg(const char* context, const char* method)
{
    if (!method || !*method)
        return numbered_if_present_backups;
    return match_method(context, method);
}

backup_style backup_type_from_arg_or_env(const char* context, const char* method)
{
    if (method && *method)
        return match_method(context, method);
    const char* env = getenv("VERSION_CONTROL");
    if (env && *env)
        return match_method("$VERSION_CONTROL", env);
    return numbered_if_present_backups;
}

// Returns a malloc'd name that the caller frees, or null with errno set. With do_rename false
// nothing is renamed, and only lack of memory makes it fail.
char* build_backup_name(int dirfd, const char* name, backup_style style, bool do_rename)
{
    const char* base = last_name_component(name);
    size_t base_offset = base - name;
    size_t base_length = last_component_length(base);
    size_t name_length = base_offset + base_length;
    if (!backup_suffix)
        set_backup_suffix(nullptr);
    size_t suffix_length = strlen(backup_suffix);
    // For dir/a with suffix ~ this is 5 + 9 + 1 = 15 bytes, enough for numbers of up to six
    // digits; scan_numbered enlarges the buffer beyond that.
    size_t size = name_length + (suffix_length + 1 > 9 ? suffix_length + 1 : 9) + 1;
    char* buffer = static_cast<char*>(malloc(size));
    if (!buffer)
        return nullptr;

    DIR* dir = nullptr;
    int dir_fd = -1;
    long name_max = 0;  // 0: not asked yet
    bool limited = true;
    for (;;) {
        bool shortened = false;
        memcpy(buffer, name, name_length);
        bool check_length = false;
        if (style == suffix_backups) {
            memcpy(buffer + name_length, backup_suffix, suffix_length + 1);
        } else {
            numbered_search search;
            if (!dir) {
                // Turns dir/a into dir/. for a moment to open the directory that holds the file; a
                // bare a becomes a single dot.
                memcpy(buffer + base_offset, ".", 2);
                dir = open_dir_at(dirfd, buffer, 0, &dir_fd);
                int open_errno = errno;
                memcpy(buffer, name, name_length);
                memcpy(buffer + name_length, ".~1~", 5);
                if (!dir && open_errno == ENOMEM) {
                    free(buffer);
                    errno = ENOMEM;
                    return nullptr;
                }
            } else {
                // On a retry the listing must start over so that the name that blocked the rename
                // is seen.
                rewinddir(dir);
                memcpy(buffer + name_length, ".~1~", 5);
            }
            search = dir ? scan_numbered(dir, &buffer, &size, name_length, base, base_length) : SEARCH_NEW;
            if (search == SEARCH_NOMEM) {
                closedir(dir);
                free(buffer);
                errno = ENOMEM;
                return nullptr;
            }
            if (search == SEARCH_NEW) {
                if (style == numbered_if_present_backups) {
                    // The change of style reaches the rename below too, which then may replace an
                    // earlier backup instead of refusing.
                    style = suffix_backups;
                    memcpy(buffer + name_length, backup_suffix, suffix_length + 1);
                }
                check_length = true;
            } else if (search == SEARCH_LONGER) {
                check_length = true;
            }
        }
        // A number of unchanged length gives a name as long as one already in the directory, so
        // only new or longer names are checked.
        if (check_length) {
            char* candidate_base = buffer + base_offset;
            size_t candidate_length = strlen(candidate_base);
            if (candidate_length > 255) {
                if (name_max == 0) {
                    // pathconf answers -1 both for no limit and for an error; only errno, cleared
                    // first, tells them apart.
                    errno = 0;
                    long answer;
                    if (dir) {
                        answer = fpathconf(dir_fd, _PC_NAME_MAX);
                    } else {
                        char saved = candidate_base[0];
                        char saved_next = candidate_base[1];
                        candidate_base[0] = '.';
                        candidate_base[1] = '\0';
                        answer = pathconf(buffer, _PC_NAME_MAX);
                        candidate_base[0] = saved;
                        candidate_base[1] = saved_next;
                    }
                    if (answer > 0) {
                        name_max = answer - 1;
                    } else if (errno == 0) {
                        name_max = 255;
                    } else {
                        name_max = -1;
                        limited = false;
                    }
                }
                if (limited && candidate_length > static_cast<size_t>(name_max)) {
                    // Leaves room for the ~ that replaces the whole extension: with name_max 254,
                    // a 300-byte base keeps 253 bytes.
                    size_t keep = base_length < static_cast<size_t>(name_max - 1) ? base_length
                                                                                  : static_cast<size_t>(name_max - 1);
                    // A cut that gives back the name itself would make the
                    // file its own backup.
                    if (keep + 1 == base_length && base[keep] == '~')
                        keep--;
                    candidate_base[keep] = '~';
                    candidate_base[keep + 1] = '\0';
                    // A shortened name has no number in it, so another pass would build the same
                    // one; the EEXIST test below therefore does not retry it.
                    shortened = true;
                }
            }
        }
        if (!do_rename)
            break;
        unsigned flags = style == suffix_backups ? 0 : RENAME_FLAG_NOREPLACE;
        int renamed = dir ? rename_at_flags(dir_fd, base, dir_fd, buffer + base_offset, flags)
                          : rename_at_flags(dirfd, name, dirfd, buffer, flags);
        if (renamed == 0)
            break;
        if (errno == EEXIST && !shortened)
            continue;
        int saved = errno;
        if (dir)
            closedir(dir);
        free(buffer);
        errno = saved;
        return nullptr;
    }
    if (dir)
        closedir(dir);
    return buffer;
}

char* rename_to_backup(int dirfd, const char* name, backup_style style)
{
    return build_backup_name(dirfd, name, style, true);
}

char* backup_name_or_die(int dirfd, const char* name, backup_style style)
{
    char* result = build_backup_name(dirfd, name, style, false);
    if (!result)
        die_memory_exhausted();
    return result;
}
