/*
 * Expands @file arguments of a command line in place. The scan replaces such an argument with the
 * words of its file and then looks at the same position again, so one file can name further files.
 * An argument whose file cannot be found or read stays as it is, while a directory or too many
 * expansions end the program.
 */
#include "support/argv.h"

#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int response_file_budget = 2000;

[[noreturn]] void fatal_response_error(const char* program, const char* message)
{
    std::fprintf(stderr, "%s: error: %s\n", program, message);
    run_cleanup_and_exit(1);
}

bool only_white_space(const char* text)
{
    for (; *text != '\0'; ++text)
        if (std::strchr(" \t\n\v\f\r", *text) == nullptr)
            return false;
    return true;
}

// The whole file as a terminated text, or null when it cannot be read.
char* read_whole_file(const char* name)
{
    std::FILE* stream = std::fopen(name, "r");
    if (stream == nullptr)
        return nullptr;
    long size = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0)
        size = std::ftell(stream);
    if (size < 0 || std::fseek(stream, 0, SEEK_SET) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    char* buffer = static_cast<char*>(malloc_or_exit(static_cast<std::size_t>(size) + 1));
    std::size_t length = std::fread(buffer, 1, static_cast<std::size_t>(size), stream);
    bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) {
        std::free(buffer);
        return nullptr;
    }
    // fread can deliver fewer bytes than the measured size, so the terminator goes after what was
    // really read.
    buffer[length] = '\0';
    return buffer;
}

}  // namespace

void expand_response_files(int* count, char*** vector)
{
    int budget = response_file_budget;
    char** original = *vector;
    for (int index = 1; index < *count;) {
        char** argv = *vector;
        const char* argument = argv[index];
        if (argument[0] != '@') {
            ++index;
            continue;
        }
        // Counted before the file is looked up, so names that do not exist use up the budget too.
        // The 2000th @ argument is fatal, which also stops a file that names itself.
        if (--budget == 0)
            fatal_response_error(argv[0], "too many @-files encountered");
        const char* name = argument + 1;
        struct stat info {};
        if (stat(name, &info) != 0) {
            ++index;
            continue;
        }
        if (S_ISDIR(info.st_mode))
            fatal_response_error(argv[0], "@-file refers to a directory");
        char* contents = read_whole_file(name);
        if (contents == nullptr) {
            ++index;
            continue;
        }
        char** replacement = only_white_space(contents) ? nullptr : argv_split(contents);
        std::free(contents);
        int added = argv_count(replacement);
        // The caller's array is copied before the first change, because the free and realloc below
        // need heap memory.
        if (argv == original) {
            argv = argv_duplicate(argv);
            *vector = argv;
        }
        std::free(argv[index]);
        argv = static_cast<char**>(realloc_or_exit(argv, (*count + added + 1) * sizeof(char*)));
        // Moves the tail together with its closing null. With count 3, index 1 and added 2, two
        // pointers go from slot 2 to slot 3, and count becomes 4.
        std::memmove(&argv[index + added], &argv[index + 1], (*count - index) * sizeof(char*));
        for (int i = 0; i < added; ++i)
            argv[index + i] = replacement[i];
        // Only the array is released; its strings now belong to argv.
        std::free(replacement);
        *vector = argv;
        *count += added - 1;
    }
}
