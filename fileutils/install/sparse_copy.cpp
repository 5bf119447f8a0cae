/*
 * Moves data between two descriptors while finding, making and filling holes. copy_sparse_data
 * first tries range copying, if that is allowed and zeros need not be looked for; otherwise it
 * reads into a buffer, writes the data and calls make_hole for runs of zeros. write_zero_run is
 * the counterpart for a destination that must have no holes. They work at the descriptors' current
 * offsets, so the caller has to position these first. What was done is recorded in copy_debug,
 * which copy_regular_file resets for each file.
 */
#include "install/regular_copy.h"

#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"
#include "fileutils/full_io.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

copy_debug_state copy_debug;

namespace {

constexpr uintmax_t range_copy_limit = 9223372035781033984ull;  // PTRDIFF_MAX rounded to 2^30
constexpr size_t zero_buffer_size = 131072;

const char* quoted(const char* name) { return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name); }

bool is_all_zero(const char* p, size_t length)
{
    // Byte by byte until the rest is a multiple of 16, then compare the
    // chunk with itself shifted by that prefix.
    while (length % 16 != 0) {
        if (*p)
            return false;
        p++;
        length--;
    }
    if (length == 0)
        return true;
    static const char zeros[16] = {};
    // Once 16 bytes are zero and each later byte equals the one 16 before it, all are zero. Of 40
    // bytes, 8 go through the loop and 32 come here.
    return memcmp(p, zeros, 16) == 0 && memcmp(p, p + 16, length - 16) == 0;
}

// Errors after which plain reading and writing may still work; copy_sparse_data asks only while
// nothing has been copied.
bool range_copy_fallback_error(int error)
{
    switch (error) {
    case EPERM:
    case EBADF:
    case EACCES:
    case EXDEV:
    case EINVAL:
    case ENOTTY:
    case ETXTBSY:
    case ENOSYS:
    case EOPNOTSUPP:
    case ENOENT:
        return true;
    default:
        return false;
    }
}

bool write_data(int fd, const char* data, size_t length, const char* dst_name)
{
    if (write_all(fd, data, length) != length) {
        diag_error(0, errno, translate("error writing %s"), quoted(dst_name));
        return false;
    }
    return true;
}

}  // namespace

bool make_hole(int fd, const char* name, bool punch, off_t size)
{
    // From offset 4096 a size of 8192 gives end 12288, and the punch starts at end - size, 4096.
    // Neither the seek nor the punch lengthens the file; that is left to the caller.
    off_t end = lseek(fd, size, SEEK_CUR);
    if (end < 0) {
        diag_error(0, errno, translate("cannot lseek %s"), quoted(name));
        return false;
    }
    if (punch && fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, end - size, size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        diag_error(0, errno, translate("error deallocating %s"), quoted(name));
        return false;
    }
    return true;
}

bool write_zero_run(int fd, off_t size)
{
    static const char* zeros = nullptr;
    static size_t zeros_size = 0;
    static const char small_zeros[1024] = {};
    if (!zeros) {
        // Allocated once and kept for later calls; if memory is short, the 1024 static bytes do
        // the work in more writes.
        zeros = static_cast<const char*>(calloc(zero_buffer_size, 1));
        zeros_size = zero_buffer_size;
        if (!zeros) {
            zeros = small_zeros;
            zeros_size = sizeof small_zeros;
        }
    }
    while (size > 0) {
        size_t piece = static_cast<uintmax_t>(size) < zeros_size ? size : zeros_size;
        if (write_all(fd, zeros, piece) != piece)
            return false;
        size -= piece;
    }
    return true;
}

bool copy_sparse_data(int src_fd, int dst_fd, char** buffer, size_t buffer_size, size_t hole_size, bool punch_holes,
                      bool allow_range_copy, const char* src_name, const char* dst_name, uintmax_t max_read,
                      off_t* total_read, bool* ends_in_hole)
{
    *ends_in_hole = false;
    *total_read = 0;
    if (copy_debug.sparse_detection == DEBUG_UNKNOWN)
        copy_debug.sparse_detection = hole_size ? DEBUG_YES : DEBUG_NO;
    else if (copy_debug.sparse_detection == DEBUG_SEEK_HOLE && hole_size)
        copy_debug.sparse_detection = DEBUG_SEEK_HOLE_ZEROS;

    if (hole_size == 0 && allow_range_copy) {
        bool fall_back = false;
        while (max_read > 0) {
            size_t ask = max_read < range_copy_limit ? max_read : range_copy_limit;
            ssize_t n = copy_range_checked(src_fd, nullptr, dst_fd, nullptr, ask, 0);
            // Some kernel files, such as those in /proc, can report 0 here and still be readable,
            // so 0 on the first call falls back to reading. After some progress it is the end of
            // the source.
            if (n == 0) {
                if (*total_read == 0) {
                    fall_back = true;
                    break;
                }
                copy_debug.offload = DEBUG_YES;
                return true;
            }
            if (n < 0) {
                copy_debug.offload = DEBUG_UNSUPPORTED;
                if (*total_read == 0 && range_copy_fallback_error(errno)) {
                    fall_back = true;
                    break;
                }
                if (errno == EINTR)
                    continue;
                diag_error(0, errno, translate("error copying %s to %s"),
                           quote_slot_styled(0, QS_SHELL_ESCAPE_ALWAYS, src_name),
                           quote_slot_styled(1, QS_SHELL_ESCAPE_ALWAYS, dst_name));
                return false;
            }
            copy_debug.offload = DEBUG_YES;
            max_read -= n;
            *total_read += n;
        }
        if (!fall_back)
            return true;
    } else {
        copy_debug.offload = DEBUG_AVOIDED;
    }

    // Carried across reads, so that adjoining zero blocks become one hole.
    uintmax_t pending_hole = 0;
    while (max_read > 0) {
        // Allocated on the first read and reused by later calls for the same file, which must pass
        // the same buffer_size.
        if (!*buffer)
            *buffer = static_cast<char*>(aligned_alloc_or_die(getpagesize(), buffer_size));
        size_t ask = max_read < buffer_size ? max_read : buffer_size;
        ssize_t n = read(src_fd, *buffer, ask);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            diag_error(0, errno, translate("error reading %s"), quoted(src_name));
            return false;
        }
        if (n == 0)
            break;
        max_read -= n;
        *total_read += n;
        const char* p = *buffer;
        size_t left = n;
        const char* data_start = nullptr;
        size_t data_length = 0;
        bool last_zero = false;
        while (left > 0) {
            // With hole_size 4096, a read of 10000 bytes is taken as 4096, 4096 and 1808. If just
            // the middle one is zero, the first is written, the offset moves on by 4096 and the
            // last is written.
            size_t chunk = hole_size && hole_size < left ? hole_size : left;
            bool zero = hole_size && is_all_zero(p, chunk);
            if (zero) {
                // Data before the hole must go out first, since make_hole moves the offset it
                // would be written at.
                if (data_length && !write_data(dst_fd, data_start, data_length, dst_name))
                    return false;
                data_length = 0;
                if (pending_hole + chunk > static_cast<uintmax_t>(PTRDIFF_MAX)) {
                    diag_error(0, 0, translate("overflow reading %s"), quoted(src_name));
                    return false;
                }
                pending_hole += chunk;
            } else {
                if (pending_hole && !make_hole(dst_fd, dst_name, punch_holes, pending_hole))
                    return false;
                pending_hole = 0;
                if (!data_length)
                    data_start = p;
                data_length += chunk;
            }
            last_zero = zero;
            p += chunk;
            left -= chunk;
        }
        // The next read overwrites the buffer that data_start points into.
        if (data_length && !write_data(dst_fd, data_start, data_length, dst_name))
            return false;
        *ends_in_hole = last_zero;
    }
    // A hole at the end does not lengthen the file; ends_in_hole tells the caller to set the size.
    if (pending_hole && !make_hole(dst_fd, dst_name, punch_holes, pending_hole))
        return false;
    return true;
}
