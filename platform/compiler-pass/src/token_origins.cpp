// Token offsets of the preprocessed text.

#include "token_origins.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

ssize_t write_counted(void* cookie, const char* data, size_t size)
{
    auto* origins = static_cast<token_origins*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = write(origins->descriptor, data + done, size - done);
        // A signal that arrived before anything was written is no failure, so the same bytes are
        // tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += static_cast<size_t>(written);
    }
    origins->bytes_written += done;
    return static_cast<ssize_t>(done);
}

// Only the current position is ever asked for.
int seek_counted(void* cookie, off64_t* position, int whence)
{
    // ftello64 asks by moving zero bytes from SEEK_CUR and adds what still waits in the stream's
    // buffer, so record gets a token's true offset without a flush.
    if (whence != SEEK_CUR || *position != 0) {
        errno = EINVAL;
        return -1;
    }
    *position = static_cast<off64_t>(static_cast<token_origins*>(cookie)->bytes_written);
    return 0;
}

int close_counted(void* cookie) { return close(static_cast<token_origins*>(cookie)->descriptor); }

}  // namespace

std::FILE* token_origins::open_counting_stream(int fd)
{
    descriptor = fd;
    // Offsets count from the start of this stream, so the count and the tokens of an earlier one
    // must go together.
    bytes_written = 0;
    tokens_.clear();
    std::FILE* stream = fopencookie(this, "w", {nullptr, write_counted, seek_counted, close_counted});
    if (stream)
        setvbuf(stream, nullptr, _IOFBF, 1 << 16);
    return stream;
}

void token_origins::record(std::FILE* stream, location_t location)
{
    const off64_t offset = ftello64(stream);
    // Offsets are kept in 32 bits. A token past that range is left out, and at then answers with
    // the last one recorded.
    if (offset < 0 || offset > UINT32_MAX)
        return;
    tokens_.push_back({static_cast<std::uint32_t>(offset), location});
}

token_origins::origin token_origins::at(std::uint64_t offset) const
{
    // The search needs ascending offsets, which record gives by appending in stream order. With
    // tokens at 0, 4 and 9, offset 6 finds the one at 9, steps back to 4 and yields column_offset
    // 2.
    auto after = std::upper_bound(tokens_.begin(), tokens_.end(), offset,
                                  [](std::uint64_t wanted, const token& t) { return wanted < t.offset; });
    if (after == tokens_.begin())
        return {};
    const token& found = *(after - 1);
    return {found.location, static_cast<unsigned>(offset - found.offset)};
}
