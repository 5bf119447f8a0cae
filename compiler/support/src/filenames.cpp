#include "support/filenames.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

bool fd_is_open(int descriptor) { return fcntl(descriptor, F_GETFD) >= 0; }

int filename_compare(const char* a, const char* b) { return std::strcmp(a, b); }

int filename_compare_n(const char* a, const char* b, std::size_t count) { return std::strncmp(a, b, count); }

bool filename_same_text(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

std::uint32_t filename_hash_value(const char* name)
{
    std::uint32_t hash = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != '\0'; ++p) {
        unsigned c = *p;
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = c - 'A' + 'a';
        hash = hash * 67 + c - 113;
    }
    return hash;
}

// A copy that cannot be allocated makes the names count as different.
bool same_canonical_filename(const char* a, const char* b)
{
    char* resolved_a = real_path_dup(a);
    char* resolved_b = real_path_dup(b);
    bool same = resolved_a != nullptr && resolved_b != nullptr && std::strcmp(resolved_a, resolved_b) == 0;
    std::free(resolved_a);
    std::free(resolved_b);
    return same;
}

const char* path_basename(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

const char* path_basename_posix(const char* path) { return path_basename(path); }

const char* path_basename_dos(const char* path)
{
    if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':')
        path += 2;
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    return base;
}

char* real_path_dup(const char* name)
{
    char buffer[4096];
    const char* resolved = realpath(name, buffer);
    return strdup(resolved != nullptr ? resolved : name);
}
