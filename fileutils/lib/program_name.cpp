/*
 * Stores the name a program was started under, first dropping the directory and prefix that
 * libtool adds for programs run from a build tree.
 */
#include "fileutils/diag.h"

#include <cerrno>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>

const char* program_name_str;

void record_program_name(const char* argv0)
{
    if (!argv0) {
        fputs("A NULL argv[0] was passed through an exec system call.\n", stderr);
        abort();
    }
    const char* name = argv0;
    const char* slash = strrchr(argv0, '/');
    if (slash) {
        const char* base = slash + 1;
        static constexpr char libtool_dir[] = "/.libs/";
        constexpr size_t dir_length = sizeof libtool_dir - 1;
        // The length test keeps base - 7 inside argv0. "/src/.libs/lt-cp" matches and becomes
        // "cp", while "/usr/bin/cp" stays whole.
        if (base - argv0 >= static_cast<ptrdiff_t>(dir_length) &&
            strncmp(base - dir_length, libtool_dir, dir_length) == 0) {
            name = base;
            if (strncmp(name, "lt-", 3) == 0) {
                name += 3;
                // glibc set this at startup to the part after the last slash, which still has
                // "lt-".
                program_invocation_short_name = const_cast<char*>(name);
            }
        }
    }
    program_name_str = name;
    program_invocation_name = const_cast<char*>(name);
}

const char* program_short_name() { return program_invocation_short_name; }
