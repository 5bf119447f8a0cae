// Reading whole source files and converting them to UTF-8.

#include "diagnostics/converted_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/location.h"
#include "reader_reports.h"
#include "support/alloc_or_exit.h"
#include "support/filenames.h"

namespace {

constexpr size_t UNKNOWN_SIZE_START = 8192;
// A file without a size (a pipe, a device) is read up to this much; one that
// never ends would take all memory.
constexpr size_t UNKNOWN_SIZE_MAX_MIB = 256;
constexpr size_t UNKNOWN_SIZE_MAX = UNKNOWN_SIZE_MAX_MIB << 20;
// Spare bytes kept past the contents in every allocation; the conversion is told the full capacity
// including them.
constexpr size_t TERMINATOR_ROOM = 16;

// Descriptor 0 is standard input and stays open. The record is marked closed in every case.
void close_record(cpp_source_file_record* record)
{
    if (record->descriptor > 0)
        close(record->descriptor);
    record->descriptor = -1;
}

}  // namespace

// An empty path means standard input. On success the descriptor stays open and mode and size are
// filled in; on failure saved_errno holds the reason.
bool cpp_open_source_file(cpp_source_file_record* record)
{
    if (!*record->path) {
        record->descriptor = STDIN_FILENO;
    } else {
        record->descriptor = open(record->path, O_RDONLY | O_NOCTTY, 0666);
        if (record->descriptor < 0) {
            // A path that runs through something that is not a directory counts as a missing file.
            record->saved_errno = errno == ENOTDIR ? ENOENT : errno;
            return false;
        }
    }

    struct stat status;
    if (fstat(record->descriptor, &status) == 0) {
        record->mode = status.st_mode;
        record->size = status.st_size;
        if (!S_ISDIR(status.st_mode)) {
            record->saved_errno = 0;
            return true;
        }
        // A directory is also reported as a missing file, through the same exit as a failed fstat.
        errno = ENOENT;
    }
    // Saved first because closing may change errno.
    const int error = errno;
    close_record(record);
    record->saved_errno = error;
    return false;
}

// Reads the contents and replaces them with the converted text in the record. It does not close
// the descriptor, and a null reader suppresses the reports made here.
bool cpp_read_source_file(cpp_engine* reader, cpp_source_file_record* record, location_t location, const char* charset)
{
    if (S_ISBLK(record->mode)) {
        if (reader)
            reader_report_at(reader, CPP_LEVEL_ERROR, location, "%s is a block device", record->path);
        return false;
    }

    const bool regular = S_ISREG(record->mode);
    size_t size = regular && record->size > 0 ? size_t(record->size) : 0;
    if (!regular)
        size = UNKNOWN_SIZE_START;
    auto* buffer = static_cast<unsigned char*>(malloc_or_exit(size + TERMINATOR_ROOM));

    size_t total = 0;
    ssize_t count;
    // read may deliver less than asked, so it is repeated until it returns 0 or the buffer is
    // full.
    while ((count = read(record->descriptor, buffer + total, size - total)) > 0) {
        total += size_t(count);
        if (total == size) {
            // A regular file is read only up to the size found at opening, so bytes appended since
            // then are left out.
            if (regular)
                break;
            // Reached with a full buffer of one byte over the limit, which proves that the file is
            // too long. A pipe of exactly 256 MiB is still accepted, because the next read returns
            // 0.
            if (size > UNKNOWN_SIZE_MAX) {
                if (reader)
                    reader_report_at(reader, CPP_LEVEL_ERROR, location,
                                     "%s is not a regular file and is longer than %u MiB", record->path,
                                     unsigned(UNKNOWN_SIZE_MAX_MIB));
                std::free(buffer);
                return false;
            }
            // Doubling from 8192 reaches the limit of 268435456 after 15 steps, and the following
            // step adds just the one byte. The buffer must grow before the next read, since a read
            // of zero bytes would look like the end.
            size = std::min(size * 2, UNKNOWN_SIZE_MAX + 1);  // one byte more tells whether it ends
            buffer = static_cast<unsigned char*>(realloc_or_exit(buffer, size + TERMINATOR_ROOM));
        }
    }
    if (count < 0) {
        if (reader)
            reader_report_errno_for_file(reader, CPP_LEVEL_ERROR, record->path, location);
        std::free(buffer);
        return false;
    }
    // Only a warning: the bytes that were read are still converted.
    if (regular && total < size && reader)
        reader_report_at(reader, CPP_LEVEL_WARNING, location, "%s is shorter than expected", record->path);

    unsigned char* block = nullptr;
    size_t length = 0;
    record->buffer = cpp_convert_source_buffer(reader, charset, buffer, size + TERMINATOR_ROOM, total, &block, &length);
    record->buffer_start = block;
    // From here on size is the length of the converted text, no longer that of the file.
    record->size = off_t(length);
    record->buffer_valid = record->buffer != nullptr;
    return record->buffer_valid;
}

// Reads a file without an engine, so nothing is reported here; any failure gives null pointers and
// length 0.
converted_source cpp_read_converted_source(const char* path, const char* charset)
{
    cpp_source_file_record record = {};
    record.descriptor = -1;
    record.base_name = path_basename(path);
    record.path = path;
    converted_source result = {nullptr, nullptr, 0};
    if (!cpp_open_source_file(&record))
        return result;
    const bool read = cpp_read_source_file(nullptr, &record, UNKNOWN_LOCATION, charset);
    // Closed before the result is examined, so that both outcomes release the descriptor.
    close_record(&record);
    if (!read)
        return result;
    result.block = const_cast<unsigned char*>(record.buffer_start);
    result.data = record.buffer;
    result.length = size_t(record.size);
    return result;
}
