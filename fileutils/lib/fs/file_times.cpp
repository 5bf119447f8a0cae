/*
 * Sets access and modification times through a descriptor, a name or a symbolic link. The caller's
 * pair is copied and checked, then given to the nanosecond calls; if those report ENOSYS, the
 * special values are turned into real times and the microsecond calls take over. Two static states
 * remember that outcome for the whole process, so later calls go straight to the path that works.
 */
#include "fileutils/file_times.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/time.h>

namespace {

// Zero means not tried yet, 1 that the call exists, and -1 that it gave ENOSYS and is skipped from
// then on. The second state covers calls that don't follow links.
int utimensat_state = 0;
int link_utimensat_state = 0;

bool valid_nsec(long nsec) { return nsec == UTIME_NOW || nsec == UTIME_OMIT || (nsec >= 0 && nsec <= 999999999); }

void to_timevals(const struct timespec times[2], struct timeval out[2])
{
    for (int i = 0; i < 2; i++) {
        out[i].tv_sec = times[i].tv_sec;
        // Division drops the part below a microsecond: 1999 nanoseconds become 1.
        out[i].tv_usec = times[i].tv_nsec / 1000;
    }
}

// Replaces the one UTIME_OMIT field by the status's time.
void fill_omitted(struct timespec times[2], const struct stat* status)
{
    // Callers come here only at level 2, where exactly one field is omitted, so if it isn't the
    // access time it is the modification time.
    if (times[0].tv_nsec == UTIME_OMIT)
        times[0] = status->st_atim;
    else
        times[1] = status->st_mtim;
}

// Copies and checks the caller's pair: the adjustment level, or -1.
int checked_copy(const struct timespec times[2], struct timespec copy[2], struct timespec** pair)
{
    // No pair means the current time for both fields; the caller's pointer stays null and is
    // passed on that way.
    if (!times)
        return 0;
    copy[0] = times[0];
    copy[1] = times[1];
    *pair = copy;
    return timespec_check(copy);
}

}  // namespace

// Returns 0 for two explicit times, 1 if a special value is present and 2 if exactly one field is
// UTIME_OMIT. So now with omit gives 2, but two omits give 1, since omitted is then 2. An invalid
// nanosecond field gives -1 with EINVAL. Seconds beside a special value are cleared in place, so
// the array must be writable.
int timespec_check(struct timespec times[2])
{
    if (!valid_nsec(times[0].tv_nsec) || !valid_nsec(times[1].tv_nsec)) {
        errno = EINVAL;
        return -1;
    }
    int result = 0;
    int omitted = 0;
    for (int i = 0; i < 2; i++) {
        if (times[i].tv_nsec == UTIME_NOW || times[i].tv_nsec == UTIME_OMIT) {
            times[i].tv_sec = 0;
            result = 1;
            omitted += times[i].tv_nsec == UTIME_OMIT;
        }
    }
    return result + (omitted == 1);
}

// Replaces special values by real times for calls that don't know them. True means both fields are
// omitted and nothing is to be set. Two current times turn the caller's pointer to null, which
// lets the later call take the time itself.
bool timespec_resolve(const struct stat* status, struct timespec** times)
{
    struct timespec* t = *times;
    if (t[0].tv_nsec == UTIME_OMIT && t[1].tv_nsec == UTIME_OMIT)
        return true;
    if (t[0].tv_nsec == UTIME_NOW && t[1].tv_nsec == UTIME_NOW) {
        *times = nullptr;
        return false;
    }
    if (t[0].tv_nsec == UTIME_OMIT)
        t[0] = status->st_atim;
    else if (t[0].tv_nsec == UTIME_NOW)
        realtime_now_into(&t[0]);
    if (t[1].tv_nsec == UTIME_OMIT)
        t[1] = status->st_mtim;
    else if (t[1].tv_nsec == UTIME_NOW)
        realtime_now_into(&t[1]);
    return false;
}

int set_times_fd_or_name(int fd, const char* name, const struct timespec times[2])
{
    struct timespec copy[2];
    struct timespec* pair = nullptr;
    int adjust = checked_copy(times, copy, &pair);
    if (adjust < 0)
        return -1;
    if (fd < 0 && !name) {
        errno = EBADF;
        return -1;
    }
    struct stat status;
    if (utimensat_state >= 0) {
        if (adjust == 2) {
            if ((fd >= 0 ? fstat(fd, &status) : stat(name, &status)) != 0)
                return -1;
            fill_omitted(pair, &status);
            // Level 3 records that status is loaded and the omitted field filled, so the fallback
            // below doesn't stat again.
            adjust = 3;
        }
        int result = fd < 0 ? utimensat(AT_FDCWD, name, pair, 0) : futimens(fd, pair);
        // A positive result is treated like a missing call, so it leads to the fallback.
        if (result > 0) {
            errno = ENOSYS;
            result = -1;
        }
        // Any error except ENOSYS comes from a call that exists, so it is final and isn't retried
        // with less precision.
        if (result == 0 || errno != ENOSYS) {
            utimensat_state = 1;
            return result;
        }
    }
    // A missing call here also rules out the variant for links.
    utimensat_state = -1;
    link_utimensat_state = -1;
    if (adjust) {
        if (adjust != 3 && (fd >= 0 ? fstat(fd, &status) : stat(name, &status)) != 0)
            return -1;
        // At level 3 a current time can still be in the other field, so the pair is resolved here
        // too.
        if (pair && timespec_resolve(&status, &pair))
            return 0;
    }
    struct timeval micro[2];
    struct timeval* micro_pair = nullptr;
    if (pair) {
        to_timevals(pair, micro);
        micro_pair = micro;
    }
    if (fd < 0)
        return utimes(name, micro_pair);
    // If the descriptor call fails, the name, when given, gets a second chance.
    if (futimes(fd, micro_pair) == 0)
        return 0;
    return name ? utimes(name, micro_pair) : -1;
}

int set_fd_times(int fd, const struct timespec times[2]) { return set_times_fd_or_name(fd, nullptr, times); }

int set_times_name(const char* name, const struct timespec times[2]) { return set_times_fd_or_name(-1, name, times); }

int set_times_link(const char* name, const struct timespec times[2])
{
    struct timespec copy[2];
    struct timespec* pair = nullptr;
    int adjust = checked_copy(times, copy, &pair);
    if (adjust < 0)
        return -1;
    struct stat status;
    bool status_known = false;
    if (link_utimensat_state >= 0) {
        if (adjust == 2) {
            if (lstat(name, &status) != 0)
                return -1;
            fill_omitted(pair, &status);
            status_known = true;
        }
        int result = utimensat(AT_FDCWD, name, pair, AT_SYMLINK_NOFOLLOW);
        if (result > 0) {
            errno = ENOSYS;
            result = -1;
        }
        if (result == 0 || errno != ENOSYS) {
            utimensat_state = 1;
            link_utimensat_state = 1;
            return result;
        }
    }
    link_utimensat_state = -1;
    // The status is needed even for explicit times, because the file type decides what happens
    // next.
    if (!status_known && lstat(name, &status) != 0)
        return -1;
    if (adjust && pair && timespec_resolve(&status, &pair))
        return 0;
    // For anything but a link, following the name makes no difference, so the general function can
    // do the work. For a link it would change the target, hence ENOSYS.
    if (!S_ISLNK(status.st_mode))
        return set_times_fd_or_name(-1, name, pair);
    errno = ENOSYS;
    return -1;
}

int utimensat_nofollow(int dirfd, const char* name, const struct timespec times[2])
{
    return utimensat(dirfd, name, times, AT_SYMLINK_NOFOLLOW);
}

int set_times_fd_at(int fd, int dirfd, const char* name, const struct timespec times[2], int flags)
{
    // The value 1 marks that neither call was made, which happens with a negative descriptor and
    // no name.
    int result = 1;
    if (fd >= 0)
        result = set_fd_times(fd, times);
    if (name && (fd < 0 || (result != 0 && errno == ENOSYS)))
        result = utimensat(dirfd, name, times, flags);
    if (result == 1) {
        errno = EBADF;
        return -1;
    }
    return result;
}

void realtime_now_into(struct timespec* now) { clock_gettime(CLOCK_REALTIME, now); }

struct timespec realtime_now()
{
    struct timespec now;
    realtime_now_into(&now);
    return now;
}
