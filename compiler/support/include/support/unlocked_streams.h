// Standard streams whose locking the caller manages.
#pragma once

#include <cstdio>

// With locking left to the caller, threads that share such a stream must keep their calls from
// overlapping themselves.
void stream_set_caller_locking(std::FILE* stream);
void unlock_standard_streams();
std::FILE* open_unlocked_stream(const char* path, const char* mode);
std::FILE* wrap_fd_unlocked_stream(int descriptor, const char* mode);
std::FILE* reopen_unlocked_stream(const char* path, const char* mode, std::FILE* stream);
