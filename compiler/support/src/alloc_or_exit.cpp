/*
 * Wraps the C allocation functions so that callers never have to test for null: a failed request
 * is reported on stderr and the process exits with status 1. The exit goes through
 * `run_cleanup_and_exit`, which gives the cleanup hook its turn first. Requests for zero bytes are
 * raised to one, because the C functions may answer those with null, which would look like a
 * failure.
 */
#include "support/alloc_or_exit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern char** environ;

void (*exit_cleanup_hook)() = nullptr;

namespace {

const char* memory_error_program_name = "";
char* first_program_break = nullptr;

std::size_t at_least_one(std::size_t size) { return size == 0 ? 1 : size; }

}  // namespace

void set_memory_error_program_name(const char* name)
{
    memory_error_program_name = name;
    // Recorded on the first call alone, so changing the name later keeps the baseline for the
    // growth figure.
    if (first_program_break == nullptr)
        first_program_break = static_cast<char*>(sbrk(0));
}

void report_out_of_memory(std::size_t size)
{
    // Without a recorded break the data area starts near the environment
    // pointer; where the libraries put that above the break, the growth is
    // unknown and reported as 0 rather than as a wrapped-around number.
    auto start = reinterpret_cast<std::uintptr_t>(
        first_program_break != nullptr ? static_cast<void*>(first_program_break) : static_cast<void*>(&environ));
    auto current = reinterpret_cast<std::uintptr_t>(sbrk(0));
    unsigned long total = current > start ? static_cast<unsigned long>(current - start) : 0;
    const char* separator = *memory_error_program_name != '\0' ? ": " : "";
    std::fprintf(stderr, "\n%s%sout of memory allocating %lu bytes after a total of %lu bytes\n",
                 memory_error_program_name, separator, static_cast<unsigned long>(size), total);
    run_cleanup_and_exit(1);
}

void* malloc_or_exit(std::size_t size)
{
    size = at_least_one(size);
    void* block = std::malloc(size);
    if (block == nullptr)
        report_out_of_memory(size);
    return block;
}

void* calloc_or_exit(std::size_t count, std::size_t size)
{
    if (count == 0 || size == 0)
        count = size = 1;
    void* block = std::calloc(count, size);
    if (block == nullptr)
        report_out_of_memory(count * size);
    return block;
}

void* realloc_or_exit(void* block, std::size_t size)
{
    // This also keeps a size of 0 from reaching `realloc`, which could free the block and return
    // null.
    size = at_least_one(size);
    void* resized = block == nullptr ? std::malloc(size) : std::realloc(block, size);
    if (resized == nullptr)
        report_out_of_memory(size);
    return resized;
}

void* memdup_or_exit(const void* source, std::size_t copy_length, std::size_t block_length)
{
    // Zeroed memory matters when the block is longer than the copy: copying 4 bytes into a block
    // of 16 leaves 12 zero bytes. `copy_length` must not exceed `block_length`.
    void* block = calloc_or_exit(1, block_length);
    std::memcpy(block, source, copy_length);
    return block;
}

char* strdup_or_exit(const char* text)
{
    std::size_t length = std::strlen(text) + 1;
    return static_cast<char*>(std::memcpy(malloc_or_exit(length), text, length));
}

char* strndup_or_exit(const char* text, std::size_t maximum)
{
    // Reads at most `maximum` bytes, so the text needs no terminator within them.
    std::size_t length = strnlen(text, maximum);
    char* copy = static_cast<char*>(malloc_or_exit(length + 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void run_cleanup_and_exit(int status)
{
    if (exit_cleanup_hook != nullptr)
        exit_cleanup_hook();
    std::exit(status);
}
