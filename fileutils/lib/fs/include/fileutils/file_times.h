// Setting access and modification times with nanosecond precision, and
// comparing modification times at the destination's resolution.
#pragma once
#include <ctime>
#include <sys/stat.h>

int timespec_check(struct timespec times[2]);
bool timespec_resolve(const struct stat* status, struct timespec** times);
// No pair means both times become now; the caller's pair is not modified.
int set_times_fd_or_name(int fd, const char* name, const struct timespec times[2]);
int set_fd_times(int fd, const struct timespec times[2]);
int set_times_name(const char* name, const struct timespec times[2]);
int set_times_link(const char* name, const struct timespec times[2]);
int utimensat_nofollow(int dirfd, const char* name, const struct timespec times[2]);
int set_times_fd_at(int fd, int dirfd, const char* name, const struct timespec times[2], int flags);
void realtime_now_into(struct timespec* now);
struct timespec realtime_now();

constexpr int MTIME_CMP_TRUNCATE_SOURCE = 1;
// -1 destination older, 0 same, 1 newer, -2 undecidable.
int compare_mtime_at(int dirfd, const char* name, const struct stat* dst, const struct stat* src, int options);
int compare_mtime(const char* name, const struct stat* dst, const struct stat* src, int options);
