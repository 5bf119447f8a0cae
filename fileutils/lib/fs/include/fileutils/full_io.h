// Reading and writing despite interruptions and size limits, the guarded
// in-kernel range copy, I/O block sizes and the effective-root question.
#pragma once
#include <cstddef>
#include <cstdio>
#include <sys/types.h>

ssize_t read_retry(int fd, void* buffer, size_t count);
ssize_t write_retry(int fd, const void* bytes, size_t count);
// Below count exactly after an error (errno) or end of file (errno 0).
size_t read_all(int fd, void* buffer, size_t count);
// Below count after an error, or ENOSPC after a write of 0 bytes.
size_t write_all(int fd, const void* bytes, size_t count);
// The range copy, or ENOSYS on kernel releases before 5.3.
ssize_t copy_range_checked(int in_fd, off_t* in_offset, int out_fd, off_t* out_offset, size_t length, unsigned flags);
// Judges a kernel release text for the range copy.
bool kernel_release_allows_copy_range(const char* release);
void advise_fd(int fd, off_t offset, off_t length, int advice);
void advise_stream(FILE* stream, int advice);
size_t io_block_lcm(size_t a, size_t b, size_t max);
bool can_write_anything();
