/*
 * Works out where an installed directory lies now, given where the program was configured to live
 * and where it was actually found. The program is located, through "PATH" if its name has no
 * slash, and all paths are split into components. relocate_prefix_common then climbs from the
 * program's directory by as many levels as the configured bin directory has below its common
 * prefix with the target, and appends the rest of the target. The two public variants differ only
 * in whether the program's path goes through real_path_dup.
 */
#include "support/relocation.h"

#include "support/argv.h"
#include "support/filenames.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The regular-file test is needed because access with X_OK also succeeds for searchable
// directories.
bool is_executable_file(const char* candidate)
{
    struct stat info {};
    return access(candidate, X_OK) == 0 && stat(candidate, &info) == 0 && S_ISREG(info.st_mode);
}

// The first executable regular file named program in a "PATH" directory
// (an empty element is "./"), as a new text; null when none qualifies.
char* search_path_for(const char* program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return nullptr;
    std::size_t program_length = std::strlen(program);
    // The 3 extra bytes cover the worst case, an empty element: "./" plus the terminator. One
    // buffer thus fits every candidate.
    char* candidate = static_cast<char*>(std::malloc(program_length + std::strlen(path) + 3));
    if (candidate == nullptr)
        return nullptr;
    for (const char* element = path;;) {
        const char* end = std::strchr(element, ':');
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - element) : std::strlen(element);
        char* cursor = candidate;
        if (length == 0) {
            *cursor++ = '.';
            *cursor++ = '/';
        } else {
            std::memcpy(cursor, element, length);
            cursor += length;
            if (cursor[-1] != '/')
                *cursor++ = '/';
        }
        std::memcpy(cursor, program, program_length + 1);
        if (is_executable_file(candidate))
            return candidate;
        if (end == nullptr)
            break;
        element = end + 1;
    }
    std::free(candidate);
    return nullptr;
}

// Components keep their trailing slashes, so "bin/" and "bin" count as different and the directory
// arguments should end in a slash to match.
std::size_t common_leading_components(char** a, int a_count, char** b, int b_count)
{
    int limit = a_count < b_count ? a_count : b_count;
    int common = 0;
    while (common < limit && std::strcmp(a[common], b[common]) == 0)
        ++common;
    return static_cast<std::size_t>(common);
}

char* join_relocated(char** program_parts, int program_dirs, int ups, char** dir_parts, int dir_count, int common)
{
    // Three bytes for each "../" and one for the terminator. The sums below must cover exactly
    // what the appends write, as those do no bounds checking.
    std::size_t length = 3 * static_cast<std::size_t>(ups) + 1;
    for (int i = 0; i < program_dirs; ++i)
        length += std::strlen(program_parts[i]);
    for (int i = common; i < dir_count; ++i)
        length += std::strlen(dir_parts[i]);
    char* result = static_cast<char*>(std::malloc(length));
    if (result == nullptr)
        return nullptr;
    char* cursor = result;
    auto append = [&cursor](const char* text) {
        std::size_t n = std::strlen(text);
        std::memcpy(cursor, text, n);
        cursor += n;
    };
    for (int i = 0; i < program_dirs; ++i)
        append(program_parts[i]);
    for (int i = 0; i < ups; ++i)
        append("../");
    for (int i = common; i < dir_count; ++i)
        append(dir_parts[i]);
    *cursor = '\0';
    return result;
}

}  // namespace

// Each component keeps the slashes that follow it, so joining them gives back the path:
// "/usr/bin/gcc" becomes "/", "usr/", "bin/" and "gcc". An empty or null path, or a failed
// allocation, gives null and a count of 0.
char** split_path_components(const char* path, int* count)
{
    *count = 0;
    if (path == nullptr || *path == '\0')
        return nullptr;
    std::size_t separator_runs = 0;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' && (p == path || p[-1] != '/'))
            ++separator_runs;
    // There is at most one component more than there are slash runs, plus the null terminator: 3
    // runs in "/usr/bin/gcc" give room for 5 pointers. Zeroed memory keeps the array terminated
    // even when it is released half filled.
    char** components = static_cast<char**>(std::calloc(separator_runs + 2, sizeof(char*)));
    if (components == nullptr)
        return nullptr;
    int n = 0;
    for (const char* start = path; *start != '\0';) {
        const char* p = start;
        if (*p != '/')
            while (*p != '\0' && *p != '/')
                ++p;
        while (*p == '/')
            ++p;
        std::size_t length = static_cast<std::size_t>(p - start);
        char* component = static_cast<char*>(std::malloc(length + 1));
        if (component == nullptr) {
            argv_free(components);
            return nullptr;
        }
        std::memcpy(component, start, length);
        component[length] = '\0';
        components[n++] = component;
        start = p;
    }
    *count = n;
    return components;
}

// For program "/opt/x/bin/gcc", bin directory "/usr/bin/" and directory "/usr/lib/", two
// components are common and one level is climbed, giving "/opt/x/bin/../lib/". The result is
// allocated and belongs to the caller. Null covers both failure and a program that needs no
// relocation.
char* relocate_prefix_common(const char* program, const char* bin_directory, const char* directory, bool resolve_links)
{
    if (program == nullptr || bin_directory == nullptr || directory == nullptr)
        return nullptr;
    char* found = std::strchr(program, '/') == nullptr ? search_path_for(program) : nullptr;
    // If the search finds nothing, the bare name is kept; it has a single component and is turned
    // away by the program_dirs test.
    const char* located = found != nullptr ? found : program;
    char* copy = resolve_links ? real_path_dup(located) : strdup(located);
    std::free(found);
    if (copy == nullptr)
        return nullptr;
    int program_count = 0;
    char** program_parts = split_path_components(copy, &program_count);
    std::free(copy);
    int bin_count = 0;
    char** bin_parts = split_path_components(bin_directory, &bin_count);
    char** dir_parts = nullptr;
    char* result = nullptr;
    // Without a directory of its own (a bare name not found in "PATH") the
    // program gives no place to relocate to: never relative to the working
    // directory.
    int program_dirs = program_count - 1;
    if (program_parts != nullptr && bin_parts != nullptr && program_dirs > 0) {
        bool installed_in_place =
            program_dirs == bin_count && common_leading_components(program_parts, program_dirs, bin_parts, bin_count) ==
                                             static_cast<std::size_t>(bin_count);
        int dir_count = 0;
        // dir_parts stays null for a program found in its configured place, which skips the join
        // and leaves the result null.
        if (!installed_in_place)
            dir_parts = split_path_components(directory, &dir_count);
        if (dir_parts != nullptr) {
            int common = static_cast<int>(common_leading_components(bin_parts, bin_count, dir_parts, dir_count));
            // Absolute paths share at least "/". With nothing in common, climbing from the bin
            // directory could not lead to the target.
            if (common > 0)
                result = join_relocated(program_parts, program_dirs, bin_count - common, dir_parts, dir_count, common);
        }
    }
    argv_free(program_parts);
    argv_free(bin_parts);
    argv_free(dir_parts);
    return result;
}

char* relocate_prefix(const char* program, const char* bin_directory, const char* directory)
{
    return relocate_prefix_common(program, bin_directory, directory, true);
}

char* relocate_prefix_no_links(const char* program, const char* bin_directory, const char* directory)
{
    return relocate_prefix_common(program, bin_directory, directory, false);
}
