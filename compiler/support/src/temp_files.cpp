/*
 * Creates empty, uniquely named files in a temporary directory. The directory is picked on the
 * first request and kept for the rest of the process, so later changes to the environment have no
 * effect. The file is closed before its name is returned; the caller owns both the name, which is
 * heap memory, and the file on disk.
 */
#include "support/temp_files.h"

#include "support/alloc_or_exit.h"
#include "support/concat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* temporary_directory = nullptr;

bool usable_directory(const char* candidate)
{
    struct stat info {};
    return candidate != nullptr && access(candidate, R_OK | W_OK | X_OK) == 0 && stat(candidate, &info) == 0 &&
           S_ISDIR(info.st_mode);
}

[[noreturn]] void creation_failed(const char* directory, int error)
{
    std::fprintf(stderr, "Cannot create temporary file in %s: %s\n", directory, std::strerror(error));
    run_cleanup_and_exit(1);
}

}  // namespace

const char* choose_temporary_directory()
{
    if (temporary_directory != nullptr)
        return temporary_directory;
    const char* candidates[] = {std::getenv("TMPDIR"), std::getenv("TMP"), std::getenv("TEMP"), "/tmp", "/var/tmp"};
    // Used without a check when no candidate is a directory with full access.
    const char* chosen = ".";
    for (const char* candidate : candidates) {
        if (usable_directory(candidate)) {
            chosen = candidate;
            break;
        }
    }
    temporary_directory = concat_strings(chosen, "/", nullptr);
    return temporary_directory;
}

char* make_temporary_file_with_prefix(const char* prefix, const char* suffix)
{
    const char* directory = choose_temporary_directory();
    if (prefix == nullptr)
        prefix = "cc";
    if (suffix == nullptr)
        suffix = "";
    char* name = concat_strings(directory, prefix, "XXXXXX", suffix, nullptr);
    // mkstemps replaces the six X characters in front of the suffix, so it needs the suffix
    // length. With directory "/work/" and suffix ".o" the template is "/work/ccXXXXXX.o" and the
    // length 2.
    int descriptor = mkstemps(name, static_cast<int>(std::strlen(suffix)));
    if (descriptor < 0) {
        // Saved first, since the calls that follow may change errno.
        int error = errno;
        std::free(name);
        creation_failed(directory, error);
    }
    if (close(descriptor) != 0) {
        int error = errno;
        unlink(name);
        std::free(name);
        creation_failed(directory, error);
    }
    return name;
}

char* make_temporary_file(const char* suffix) { return make_temporary_file_with_prefix(nullptr, suffix); }
