// Stream state the C library keeps but POSIX has no call for.
#pragma once

#include <cstddef>
#include <cstdio>

// Bytes written to the stream's buffer but not yet to its file.
size_t stream_pending_output(FILE* stream);
// Bytes read into the stream's buffer but not yet consumed.
size_t stream_unread_input(FILE* stream);
// Sets the stream's error indicator.
void stream_set_error(FILE* stream);
