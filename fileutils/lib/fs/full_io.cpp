/*
 * Wraps descriptor calls with retries, complete transfers and answers that are asked for once and
 * then kept. The complete transfers loop over the single-call versions, which absorb interruptions
 * and oversized counts. Kernel support for range copies and the effective user are held in static
 * variables, so their first answer serves the rest of the process.
 */
#include "fileutils/full_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr size_t io_chunk_limit = 2146435072;  // 2^31 - 2^20

// Zero means the kernel release hasn't been looked at, 1 that range copies are allowed and -1 that
// they are refused.
int copy_range_state = 0;

}  // namespace

namespace {

// One call of io, repeated when interrupted, and with a smaller count
// when the kernel refuses a huge one.
template <typename Buffer, typename Call>
ssize_t retry_io(int fd, Buffer buffer, size_t count, Call io)
{
    for (;;) {
        ssize_t result = io(fd, buffer, count);
        if (result >= 0)
            return result;
        if (errno == EINTR)
            continue;
        // After the reduction the count equals the limit, so a second EINVAL is returned instead
        // of looping.
        if (errno == EINVAL && count > io_chunk_limit) {
            count = io_chunk_limit;
            continue;
        }
        return result;
    }
}

}  // namespace

ssize_t read_retry(int fd, void* buffer, size_t count) { return retry_io(fd, buffer, count, read); }

ssize_t write_retry(int fd, const void* bytes, size_t count) { return retry_io(fd, bytes, count, write); }

size_t read_all(int fd, void* buffer, size_t count)
{
    size_t total = 0;
    char* at = static_cast<char*>(buffer);
    while (count > 0) {
        ssize_t n = read_retry(fd, at, count);
        if (n < 0)
            break;
        if (n == 0) {
            // A short total alone is ambiguous: errno 0 tells end of file from a read error.
            errno = 0;
            break;
        }
        total += n;
        at += n;
        count -= n;
    }
    return total;
}

size_t write_all(int fd, const void* bytes, size_t count)
{
    size_t total = 0;
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t n = write_retry(fd, at, count);
        if (n < 0)
            break;
        // A write that makes no progress would repeat forever, so it ends the loop as a full
        // device.
        if (n == 0) {
            errno = ENOSPC;
            break;
        }
        total += n;
        at += n;
        count -= n;
    }
    return total;
}

// Accepts releases from 5.3 on by looking at single characters. "10.1" passes as its second
// character isn't a dot, "5.10" because its minor number has two digits, and "5.3.0" because 3 is
// above 2; "5.2.1" and "4.19" fail.
bool kernel_release_allows_copy_range(const char* release)
{
    if (!release[0] || !release[1])
        return false;
    if (release[1] != '.')
        return true;
    if (release[0] > '5')
        return true;
    if (release[0] != '5')
        return false;
    return release[2] && ((release[3] != '.' && release[3] != '\0') || release[2] > '2');
}

ssize_t copy_range_checked(int in_fd, off_t* in_offset, int out_fd, off_t* out_offset, size_t length, unsigned flags)
{
    if (copy_range_state == 0) {
        struct utsname names;
        copy_range_state = uname(&names) == 0 && kernel_release_allows_copy_range(names.release) ? 1 : -1;
    }
    if (copy_range_state < 0) {
        errno = ENOSYS;
        return -1;
    }
    return copy_file_range(in_fd, in_offset, out_fd, out_offset, length, flags);
}

void advise_fd(int fd, off_t offset, off_t length, int advice) { (void)posix_fadvise(fd, offset, length, advice); }

void advise_stream(FILE* stream, int advice)
{
    // Offset and length 0 cover the whole file.
    if (stream)
        advise_fd(fileno(stream), 0, 0, advice);
}

// Finds a buffer size that is a multiple of both block sizes: 4096 and 6144 have the divisor 2048,
// so 2 * 6144 gives 12288. If that overflows or passes max, a is used, cut to max. A zero counts
// as unknown, and two zeros give 8192 before the cut.
size_t io_block_lcm(size_t a, size_t b, size_t max)
{
    size_t size = a;
    if (a == 0) {
        size = b ? b : 8192;
    } else if (b != 0) {
        size_t x = a, y = b;
        while (y) {
            size_t t = x % y;
            x = y;
            y = t;
        }
        size_t factor = a / x;
        size_t product;
        if (!__builtin_mul_overflow(factor, b, &product) && product <= max)
            return product;
    }
    return size < max ? size : max;
}

bool can_write_anything()
{
    static bool asked = false;
    static bool euid_is_root = false;
    if (!asked) {
        euid_is_root = geteuid() == 0;
        asked = true;
    }
    return euid_is_root;
}
