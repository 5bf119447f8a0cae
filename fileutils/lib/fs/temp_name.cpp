/*
 * Fills the X run of a name template with random letters and digits until a probe accepts the
 * name. temp_name_create_len picks the probe that opens a file, makes a directory or just checks
 * that the name is free, and temp_name_try_len runs it. A probe returns 0 or more to accept, or -1
 * with EEXIST to ask for another name; any other errno ends the search.
 */
#include "fileutils/temp_name.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr unsigned letters_per_value = 10;
constexpr uint64_t unbiased_limit = 17625286683235144704ull;  // 21 * 62^10
constexpr unsigned attempt_limit = 238328;                    // 62^3

uint64_t mix(uint64_t r, uint64_t s) { return (2862933555777941757ull * r + 3037000493ull) ^ s; }

uint64_t draw_random(uint64_t previous)
{
    for (;;) {
        uint64_t value;
        // GRND_NONBLOCK fails instead of waiting for the kernel's random pool; the clocks then
        // supply the value.
        if (getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value)
            break;
        // Values from the limit up are drawn again. Below it each of the 62^10 letter groups
        // occurs exactly 21 times, so none is favoured.
        if (value < unbiased_limit)
            return value;
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t v = mix(previous, now.tv_sec);
    v = mix(v, now.tv_nsec);
    return mix(v, static_cast<uint64_t>(clock()));
}

}  // namespace

int temp_name_try_len(char* name_template, size_t suffix_length, void* argument, temp_name_probe probe, size_t x_count)
{
    int saved = errno;
    size_t length = strlen(name_template);
    if (length < x_count + suffix_length) {
        errno = EINVAL;
        return -1;
    }
    // For "fooXXXXXX.c" with a suffix of 2 and six X the run starts at 11 - 2 - 6 = 3.
    char* x_run = name_template + length - suffix_length - x_count;
    for (size_t i = 0; i < x_count; i++) {
        if (x_run[i] != 'X') {
            errno = EINVAL;
            return -1;
        }
    }
    uint64_t value = 0;
    unsigned letters_left = 0;
    for (unsigned attempt = 0; attempt < attempt_limit; attempt++) {
        for (size_t i = 0; i < x_count; i++) {
            // One value yields ten letters. With six X the first name uses six, and the second
            // takes the remaining four before a new draw.
            if (letters_left == 0) {
                value = draw_random(value);
                letters_left = letters_per_value;
            }
            // Takes the lowest base-62 digit: 63 gives 'b' and leaves 1, which gives 'b' again.
            x_run[i] = letters[value % 62];
            value /= 62;
            letters_left--;
        }
        int result = probe(name_template, argument);
        if (result >= 0) {
            // Earlier attempts may have left EEXIST in errno, so success puts back the caller's
            // value.
            errno = saved;
            return result;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

int temp_name_try(char* name_template, size_t suffix_length, void* argument, temp_name_probe probe)
{
    return temp_name_try_len(name_template, suffix_length, argument, probe, 6);
}

int temp_try_open(char* name, void* flags)
{
    // The caller's access mode is dropped, since the file is opened for reading and writing.
    // O_EXCL makes a taken name fail with EEXIST, which the search relies on.
    int extra = *static_cast<int*>(flags) & ~O_ACCMODE;
    return open(name, O_RDWR | O_CREAT | O_EXCL | extra, S_IRUSR | S_IWUSR);
}

int temp_try_mkdir(char* name, void*) { return mkdir(name, S_IRWXU); }

int temp_try_lstat(char* name, void*)
{
    struct stat status;
    // EOVERFLOW means that the file exists but its data does not fit the struct, so the name
    // counts as taken.
    if (lstat(name, &status) == 0 || errno == EOVERFLOW) {
        errno = EEXIST;
        return -1;
    }
    // Nothing is created, so the name is known to be free just at this moment.
    return errno == ENOENT ? 0 : -1;
}

int temp_name_create_len(char* name_template, size_t suffix_length, int open_flags, temp_kind kind, size_t x_count)
{
    // Indexed by kind, so the order must match the values of temp_kind. The open probe is the one
    // that reads open_flags.
    static const temp_name_probe probes[] = {temp_try_open, temp_try_mkdir, temp_try_lstat};
    return temp_name_try_len(name_template, suffix_length, &open_flags, probes[kind], x_count);
}

int temp_name_create(char* name_template, size_t suffix_length, int open_flags, temp_kind kind)
{
    return temp_name_create_len(name_template, suffix_length, open_flags, kind, 6);
}
