// The data of a regular-file copy: buffer size, how the source is scanned
// for holes, and the copy by data extents or by reading.
#include "fileutils/diag.h"
#include "fileutils/full_io.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"
#include "install/regular_copy.h"
#include "regular_copy_job.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t io_buffer_floor = 131072;

// What choose_scan found: no sign of holes; signs of holes but no way to seek over them, so zeros
// are looked for; or extents from SEEK_DATA and SEEK_HOLE.
enum scan_type {
    SCAN_PLAIN,
    SCAN_ZEROS,
    SCAN_SEEK
};

struct data_plan {
    size_t buffer_size;
    size_t hole_size;
    scan_type scan = SCAN_PLAIN;
    off_t first_data = -1;
    bool make_holes = false;
};

const char* quoted(const char* name) { return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name); }

size_t block_size_of(const struct stat* status)
{
    size_t block = status->st_blksize > 0 ? status->st_blksize : io_buffer_floor;
    // Whole blocks that together reach at least io_buffer_floor. A block of 4096 gives 131072;
    // 3000 gives 132000, which for a regular file then grows to the next power of two, 262144.
    size_t size = (io_buffer_floor + block - 1) / block * block;
    if (S_ISREG(status->st_mode) && (size & (size - 1)) != 0) {
        size_t power = 1;
        while (power < size)
            power <<= 1;
        size = power;
    }
    return size;
}

bool extend_to(int fd, off_t size, const char* dst_name)
{
    if (ftruncate(fd, size) != 0) {
        diag_error(0, errno, translate("failed to extend %s"), quoted(dst_name));
        return false;
    }
    return true;
}

// A source with fewer blocks than its size needs is scanned for holes.
bool choose_scan(regular_copy& rc, data_plan& plan)
{
    const struct stat& src = rc.src_open;
    // st_blocks counts units of 512 bytes: a file of 1048576 bytes needs 2048, so with 1000 blocks
    // it is scanned.
    if (!S_ISREG(src.st_mode) || src.st_blocks >= src.st_size / 512)
        return true;
    plan.first_data = lseek(rc.src_fd, 0, SEEK_DATA);
    // ENXIO means there is no data at all. first_data stays -1, so copy_extents skips its loop and
    // goes straight to filling out the size.
    if (plan.first_data >= 0 || errno == ENXIO) {
        plan.scan = SCAN_SEEK;
    } else if (errno == EINVAL || errno == EOPNOTSUPP) {
        plan.scan = SCAN_ZEROS;
    } else {
        diag_error(0, errno, translate("cannot lseek %s"), quoted(rc.src_name));
        return false;
    }
    return true;
}

// Without holes the buffer is a multiple of both block sizes, and no
// larger than a small source needs.
void fit_buffer_to_source(const regular_copy& rc, data_plan& plan)
{
    size_t src_block = block_size_of(&rc.src_open);
    // Taken before buffer_size shrinks below, so the result fits the blocks of both files.
    size_t lcm = io_block_lcm(src_block, plan.buffer_size, PTRDIFF_MAX);
    // The extra byte keeps the size above zero for an empty file. For 1000 bytes and an lcm of
    // 131072, 1001 is then rounded up to 131072.
    if (S_ISREG(rc.src_open.st_mode) && static_cast<uintmax_t>(rc.src_open.st_size) < plan.buffer_size)
        plan.buffer_size = rc.src_open.st_size + 1;
    size_t rounded;
    if (__builtin_add_overflow(plan.buffer_size, lcm - 1, &rounded) || (rounded -= rounded % lcm) == 0)
        plan.buffer_size = lcm;
    else
        plan.buffer_size = rounded;
}

// Copies the data extents that data/hole seeking reports.
bool copy_extents(regular_copy& rc, const data_plan& plan, sparse_policy sparse)
{
    int src_fd = rc.src_fd, dst_fd = rc.dst_fd;
    const char *src_name = rc.src_name, *dst_name = rc.dst_name;
    bool allow_range_copy = rc.co->reflink_mode != REFLINK_NEVER;
    off_t data = plan.first_data;
    off_t src_size = rc.src_open.st_size;
    off_t last_start = 0, last_length = 0, dst_pos = 0;
    bool ends_in_hole = true;
    copy_debug.sparse_detection = DEBUG_SEEK_HOLE;
    while (data >= 0) {
        off_t end = lseek(src_fd, data, SEEK_HOLE);
        if (end < 0) {
            // ENXIO: data now lies at or past the end of the source. src_size serves as the end,
            // or the current end of file if src_size is no further than data; with nothing beyond
            // data the loop ends.
            if (errno != ENXIO) {
                diag_error(0, errno, translate("cannot lseek %s"), quoted(src_name));
                return false;
            }
            end = src_size;
            if (end <= data) {
                end = lseek(src_fd, 0, SEEK_END);
                if (end < 0) {
                    diag_error(0, errno, translate("cannot lseek %s"), quoted(src_name));
                    return false;
                }
                if (data >= end)
                    break;
            }
        }
        if (end > src_size)
            src_size = end;
        // SEEK_HOLE has moved the offset, and copy_sparse_data reads from where it stands.
        if (lseek(src_fd, data, SEEK_SET) < 0) {
            diag_error(0, errno, translate("cannot lseek %s"), quoted(src_name));
            return false;
        }
        ends_in_hole = false;
        // The hole between the previous extent and this one: 4096 bytes at 0 followed by data at
        // 65536 leave a gap of 61440.
        off_t gap = data - last_start - last_length;
        if (gap) {
            if (sparse == SPARSE_NEVER) {
                if (!write_zero_run(dst_fd, gap)) {
                    diag_error(0, errno, translate("%s: write failed"),
                               quote_slot_styled_colon(0, QS_SHELL_ESCAPE_ALWAYS, dst_name));
                    return false;
                }
            } else {
                if (!make_hole(dst_fd, dst_name, sparse == SPARSE_ALWAYS, gap))
                    return false;
                // Seeking alone does not lengthen the destination, so the size must be set later
                // unless data follows.
                ends_in_hole = true;
            }
        }
        last_start = data;
        last_length = end - data;
        off_t n_read;
        bool read_hole;
        // A hole size is passed only for SPARSE_ALWAYS. Otherwise extents are copied whole, zeros
        // included, which leaves copy_sparse_data free to use range copying.
        if (!copy_sparse_data(src_fd, dst_fd, &rc.buffer, plan.buffer_size,
                              sparse == SPARSE_ALWAYS ? plan.hole_size : 0, true, allow_range_copy, src_name, dst_name,
                              last_length, &n_read, &read_hole))
            return false;
        dst_pos = data + n_read;
        if (n_read)
            ends_in_hole = read_hole;
        if (n_read < last_length) {
            src_size = dst_pos;
            break;
        }
        data = lseek(src_fd, dst_pos, SEEK_DATA);
        if (data < 0 && errno != ENXIO) {
            diag_error(0, errno, translate("cannot lseek %s"), quoted(src_name));
            return false;
        }
    }
    // Covers the hole at the end. With data up to 4096 in a source of 1048576 bytes, 1044480 zeros
    // are written under SPARSE_NEVER; otherwise ftruncate sets the size.
    if (dst_pos < src_size || ends_in_hole) {
        bool ok =
            sparse == SPARSE_NEVER ? write_zero_run(dst_fd, src_size - dst_pos) : ftruncate(dst_fd, src_size) == 0;
        if (!ok) {
            diag_error(0, errno, translate("failed to extend %s"), quoted(dst_name));
            return false;
        }
    }
    if (sparse == SPARSE_ALWAYS && dst_pos < src_size &&
        fallocate(dst_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, dst_pos, src_size - dst_pos) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        diag_error(0, errno, translate("error deallocating %s"), quoted(dst_name));
        return false;
    }
    return true;
}

// Reads the whole source, looking for zeros when holes are made.
bool copy_by_reading(regular_copy& rc, const data_plan& plan)
{
    off_t n_read;
    bool ends_in_hole;
    if (!copy_sparse_data(rc.src_fd, rc.dst_fd, &rc.buffer, plan.buffer_size, plan.make_holes ? plan.hole_size : 0,
                          rc.co->sparse_mode == SPARSE_ALWAYS, rc.co->reflink_mode != REFLINK_NEVER, rc.src_name,
                          rc.dst_name, UINTMAX_MAX, &n_read, &ends_in_hole))
        return false;
    // A final hole was only seeked over, so the file is still too short.
    return !ends_in_hole || extend_to(rc.dst_fd, n_read, rc.dst_name);
}

}  // namespace

// Needs src_open and dst_status filled in. The buffer that copying leaves in rc.buffer is freed by
// copy_regular_file.
bool copy_file_data(regular_copy& rc)
{
    const copy_options* co = rc.co;
    data_plan plan;
    plan.buffer_size = block_size_of(&rc.dst_status);
    plan.hole_size = rc.dst_status.st_blksize > 0 ? rc.dst_status.st_blksize : 512;
    if (!choose_scan(rc, plan))
        return false;
    // Holes need a regular destination. SPARSE_AUTO makes them only for a source that shows signs
    // of its own.
    plan.make_holes = S_ISREG(rc.dst_status.st_mode) &&
                      (co->sparse_mode == SPARSE_ALWAYS || (co->sparse_mode == SPARSE_AUTO && plan.scan != SCAN_PLAIN));
    // A source that fits in one buffer is read in one piece anyway.
    if (!S_ISREG(rc.src_open.st_mode) || static_cast<uintmax_t>(rc.src_open.st_size) >= plan.buffer_size)
        advise_fd(rc.src_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (!plan.make_holes)
        fit_buffer_to_source(rc, plan);
    // Seeking pays even when no holes are made: they are then written as zeros without being read.
    if (plan.scan == SCAN_SEEK)
        return copy_extents(rc, plan, plan.make_holes ? co->sparse_mode : SPARSE_NEVER);
    return copy_by_reading(rc, plan);
}
