/*
 * Compares a destination's modification time with a source's, optionally after rounding the source
 * down to what the destination's file system can store. The resolution is sought in a per-device
 * cache, then from the system, then in the digits of the destination's timestamps, and last by
 * writing a trial time and reading it back. The cache and its spare record are shared by all calls
 * without a lock, so calls must not overlap.
 */
#include "fileutils/file_names.h"
#include "fileutils/file_times.h"
#include "fileutils/hash_set.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int two_seconds = 2000000000;
constexpr int timestamp_resolution_variable = 21;

struct dev_res_record {
    dev_t device;
    // In nanoseconds. Until exact is set this is only an upper bound, which later calls for the
    // device may narrow.
    int resolution;
    bool exact;
};

hash_set* dev_res_cache = nullptr;
// Kept from call to call while lookups find an existing record, which spares an allocation for
// each file.
dev_res_record* dev_res_spare = nullptr;

size_t dev_res_hash(const void* entry, size_t size) { return static_cast<const dev_res_record*>(entry)->device % size; }

bool dev_res_equal(const void* a, const void* b)
{
    return static_cast<const dev_res_record*>(a)->device == static_cast<const dev_res_record*>(b)->device;
}

dev_res_record* new_record()
{
    dev_res_record* record = static_cast<dev_res_record*>(malloc(sizeof(dev_res_record)));
    if (record) {
        record->resolution = two_seconds;
        record->exact = false;
    }
    return record;
}

dev_res_record* find_record(dev_t device, dev_res_record* fallback)
{
    if (!dev_res_cache)
        dev_res_cache = hash_set_create(16, nullptr, dev_res_hash, dev_res_equal, free);
    if (dev_res_cache) {
        if (!dev_res_spare)
            dev_res_spare = new_record();
        if (dev_res_spare) {
            dev_res_spare->device = device;
            void* stored = hash_set_insert(dev_res_cache, dev_res_spare);
            if (stored) {
                // The table has taken the spare as its entry, so it must be let go here; otherwise
                // the next lookup would overwrite the device of a stored record.
                if (stored == dev_res_spare)
                    dev_res_spare = nullptr;
                return static_cast<dev_res_record*>(stored);
            }
        }
        // Without a spare, or after a failed insertion, a known device can still be found; the
        // hasher and comparator read only the device field.
        dev_res_record probe = {device, 0, false};
        if (void* found = hash_set_find(dev_res_cache, &probe))
            return static_cast<dev_res_record*>(found);
    }
    // The caller's local record serves this one comparison, and what is learned in it is not
    // remembered.
    fallback->device = device;
    fallback->resolution = two_seconds;
    fallback->exact = false;
    return fallback;
}

long ask_resolution(int dirfd, const char* name)
{
    if (dirfd == AT_FDCWD)
        return pathconf(name, timestamp_resolution_variable);
    // pathconf takes no directory descriptor, so for a relative lookup the parent directory is
    // opened and asked instead.
    char* parent = parent_dir_copy(name);
    if (!parent)
        return -1;
    int fd = openat(dirfd, parent, O_PATH | O_CLOEXEC | O_DIRECTORY);
    free(parent);
    if (fd < 0)
        return -1;
    long answer = fpathconf(fd, timestamp_resolution_variable);
    close(fd);
    return answer;
}

int compare_times(time_t ds, long dns, time_t ss, long sns)
{
    if (ds != ss)
        return ds < ss ? -1 : 1;
    if (dns != sns)
        return dns < sns ? -1 : 1;
    return 0;
}

}  // namespace

int compare_mtime_at(int dirfd, const char* name, const struct stat* dst, const struct stat* src, int options)
{
    time_t ds = dst->st_mtim.tv_sec, ss = src->st_mtim.tv_sec;
    long dns = dst->st_mtim.tv_nsec, sns = src->st_mtim.tv_nsec;
    if (!(options & MTIME_CMP_TRUNCATE_SOURCE))
        return compare_times(ds, dns, ss, sns);
    if (ds == ss && dns == sns)
        return 0;
    // Rounding to the coarsest resolution, two seconds, moves a time by less than two seconds. A
    // gap of two whole seconds or more is therefore decided without knowing the resolution.
    if (ds <= ss - 2)
        return -1;
    if (ss <= ds - 2)
        return 1;

    dev_res_record fallback;
    dev_res_record* record = find_record(dst->st_dev, &fallback);
    long res = record->resolution;
    if (!record->exact) {
        long answer = ask_resolution(dirfd, name);
        if (answer > 0) {
            record->resolution = answer;
            record->exact = true;
            res = answer;
        }
    }
    if (!record->exact) {
        bool odd = ((dst->st_atim.tv_sec | dst->st_ctim.tv_sec | dst->st_mtim.tv_sec) & 1) != 0;
        long a = dst->st_atim.tv_nsec, c = dst->st_ctim.tv_nsec, m = dst->st_mtim.tv_nsec;
        // A nonzero last digit in any of the three times proves a resolution of one nanosecond.
        if (a % 10 || c % 10 || m % 10) {
            res = 1;
        } else {
            res = 10;
            a /= 10, c /= 10, m /= 10;
            // Trailing zeros shared by all three times bound the resolution: fractions of .12, .34
            // and .50 seconds give 10000000, or 10 ms.
            while (res < record->resolution && a % 10 == 0 && c % 10 == 0 && m % 10 == 0) {
                if (res == 1000000000) {
                    // An odd second in any of the times rules out two-second steps.
                    if (!odd)
                        res = two_seconds;
                    break;
                }
                res *= 10;
                a /= 10, c /= 10, m /= 10;
            }
        }
        record->resolution = res;

        if (res > 1) {
            time_t s = ss & ~static_cast<time_t>(res == two_seconds);
            // Rounding down cannot lift an earlier source to the destination's time, so no trial
            // write is needed.
            if (ss < ds || (ss == ds && sns <= dns))
                return 1;
            // If the destination is older than the source even at the coarsest possible rounding,
            // a finer resolution cannot change the answer.
            if (ds < s || (ds == s && dns < sns - sns % res))
                return -1;
            // The trial time fills the digits below the bound with ones, so those that survive
            // show the true resolution. A bound of 1000 adds 111; a bound of two seconds also
            // makes the second odd.
            struct timespec probe[2] = {dst->st_atim, {ds | static_cast<time_t>(res == two_seconds), dns + res / 9}};
            if (utimensat(dirfd, name, probe, AT_SYMLINK_NOFOLLOW) != 0)
                return -2;
            struct stat after;
            bool read_ok = fstatat(dirfd, name, &after, AT_SYMLINK_NOFOLLOW) == 0;
            // The trial changed the file, or its effect is unknown, so the former times are put
            // back before going on.
            if (!read_ok || after.st_mtim.tv_sec != ds || after.st_mtim.tv_nsec != dns) {
                struct timespec back[2] = {dst->st_atim, dst->st_mtim};
                (void)utimensat(dirfd, name, back, AT_SYMLINK_NOFOLLOW);
            }
            if (!read_ok)
                return -2;
            long previous = res;
            // The second's parity becomes the leading digit, so that a two-second resolution shows
            // as all zeros. If 111 was stored as 100, the loop strips two zeros and gives 100.
            long v = 1000000000L * (after.st_mtim.tv_sec & 1) + after.st_mtim.tv_nsec;
            res = 1;
            while (v % 10 == 0) {
                if (res == 1000000000) {
                    res = two_seconds;
                    break;
                }
                res *= 10;
                if (res == previous)
                    break;
                v /= 10;
            }
        }
        record->resolution = res;
        record->exact = true;
    }
    // Two-second steps need the second made even, since the remainder below clears only the
    // fraction: 7.5 becomes 6.0. With a 10 ms resolution, .127 becomes .120.
    if (res == two_seconds)
        ss &= ~static_cast<time_t>(1);
    sns -= sns % res;
    return compare_times(ds, dns, ss, sns);
}

int compare_mtime(const char* name, const struct stat* dst, const struct stat* src, int options)
{
    return compare_mtime_at(AT_FDCWD, name, dst, src, options);
}
