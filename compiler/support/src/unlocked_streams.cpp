/*
 * Opens or adjusts stdio streams so that their operations no longer take the stream lock
 * themselves. Threads that share such a stream must do their own locking.
 */
#include "support/unlocked_streams.h"

#include <stdio_ext.h>

void stream_set_caller_locking(std::FILE* stream)
{
    // Lets the open functions below pass on a failed result without a check of their own.
    if (stream != nullptr)
        __fsetlocking(stream, FSETLOCKING_BYCALLER);
}

void unlock_standard_streams()
{
    stream_set_caller_locking(stdin);
    stream_set_caller_locking(stdout);
    stream_set_caller_locking(stderr);
}

std::FILE* open_unlocked_stream(const char* path, const char* mode)
{
    std::FILE* stream = std::fopen(path, mode);
    stream_set_caller_locking(stream);
    return stream;
}

std::FILE* wrap_fd_unlocked_stream(int descriptor, const char* mode)
{
    std::FILE* stream = fdopen(descriptor, mode);
    stream_set_caller_locking(stream);
    return stream;
}

std::FILE* reopen_unlocked_stream(const char* path, const char* mode, std::FILE* stream)
{
    // The old stream is closed even when reopening fails, so callers must go on with the returned
    // pointer.
    std::FILE* reopened = std::freopen(path, mode, stream);
    stream_set_caller_locking(reopened);
    return reopened;
}
