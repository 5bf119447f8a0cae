// One cached file: incremental reading, splitting into lines, and the
// record of where a hundred or so of its lines start.

#include <cstdlib>
#include <cstring>

#include "diagnostics/converted_source.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/source_file_cache.h"
#include "support/alloc_or_exit.h"

namespace {

// Holds one file's bytes in a growing buffer and splits them into lines on demand. Reading moves
// forward through get_next_line, which pulls in more of the stream as needed and records where
// some lines start. read_line_num uses that record to jump back without rescanning from the top.
// The start of the allocation is data minus allocation_offset, and its full length is size plus
// that offset; code that moves or frees the buffer has to keep to this. A converted file has no
// stream and is complete from the start.
constexpr size_t BYTE_ORDER_MARK_LENGTH = 3;

bool starts_with_byte_order_mark(const char* data, size_t length)
{
    return length >= BYTE_ORDER_MARK_LENGTH && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
}

// The line of the file's last known location serves as an estimate of its length. Zero means
// unknown, and then no line starts are recorded.
size_t line_count_hint_of(const char* file)
{
    location_t last;
    if (!global_line_maps || !linemap_file_last_location(global_line_maps, file, &last))
        return 0;
    if (last < FIRST_MAPPED_LOCATION)
        internal_check_failed(__FILE__, __LINE__, "total_lines_num");
    const int line = location_expand(last).line;
    return line > 0 ? size_t(line) : 0;
}

}  // namespace

// Forgets the file but keeps the buffer and its offset, so that the next fill can reuse the
// allocation; release frees it as well.
void source_file_cache_slot::clear()
{
    if (stream)
        std::fclose(stream);
    stream = nullptr;
    path = nullptr;
    bytes_read = 0;
    next_line_start = 0;
    last_line = 0;
    use_count = 0;
    line_count_hint = 0;
    line_record.truncate(0);
    missing_final_newline = true;
}

void source_file_cache_slot::release()
{
    clear();
    if (data)
        std::free(data - allocation_offset);
    data = nullptr;
    size = 0;
    allocation_offset = 0;
    line_record.release();
}

bool source_file_cache_slot::fill(const source_file_input_context& context, const char* file, FILE* new_stream,
                                  uint32_t highest)
{
    // The pointer is stored, not the characters, so the string must live as long as the slot
    // refers to it.
    path = file;
    if (stream)
        std::fclose(stream);
    stream = new_stream;
    // Undoes the shift left by the previous file, so that data is again the start of the block
    // before it is reused or freed.
    if (allocation_offset) {
        data -= allocation_offset;
        size += size_t(allocation_offset);
        allocation_offset = 0;
    }
    bytes_read = 0;
    next_line_start = 0;
    last_line = 0;
    line_record.truncate(0);
    use_count = highest + 1;
    line_count_hint = line_count_hint_of(file);
    missing_final_newline = true;

    const char* charset = context.charset ? context.charset(file) : nullptr;
    if (charset) {
        // The converted text is read by path, so the opened stream is not needed. With stream
        // null, read_more does nothing and the buffer counts as complete.
        std::fclose(stream);
        stream = nullptr;
        const converted_source converted = cpp_read_converted_source(file, charset);
        if (!converted.data)
            return false;
        std::free(data);
        data = reinterpret_cast<char*>(const_cast<unsigned char*>(converted.data));
        size = bytes_read = converted.length;
        // The text may begin inside its block; this distance lets release find the address to
        // free.
        allocation_offset = int(converted.data - converted.block);
        return true;
    }
    // The first bytes must be read before the mark can be tested. Skipping it moves data forward,
    // and both counts shrink by the same three bytes.
    if (context.skip_byte_order_mark && read_more() && starts_with_byte_order_mark(data, bytes_read)) {
        data += BYTE_ORDER_MARK_LENGTH;
        allocation_offset += int(BYTE_ORDER_MARK_LENGTH);
        size -= BYTE_ORDER_MARK_LENGTH;
        bytes_read -= BYTE_ORDER_MARK_LENGTH;
    }
    return true;
}

void source_file_cache_slot::maybe_grow()
{
    if (bytes_read != size)
        return;
    if (!data) {
        if (size != 0 || allocation_offset != 0)
            internal_check_failed(__FILE__, __LINE__, "maybe_grow");
        data = static_cast<char*>(malloc_or_exit(FIRST_BUFFER_SIZE));
        size = FIRST_BUFFER_SIZE;
        return;
    }
    const size_t offset = size_t(allocation_offset);
    // The hidden prefix is part of the block. With size 4093 and offset 3, the block doubles from
    // 4096 to 8192 and size becomes 8189.
    const size_t block_size = 2 * (size + offset);
    char* block = static_cast<char*>(realloc_or_exit(data - offset, block_size));
    data = block + offset;
    size = block_size - offset;
}

bool source_file_cache_slot::read_more()
{
    if (!stream || std::feof(stream) || std::ferror(stream))
        return false;
    maybe_grow();
    const size_t count = std::fread(data + bytes_read, 1, size - bytes_read, stream);
    if (std::ferror(stream))
        return false;
    bytes_read += count;
    return count > 0;
}

bool source_file_cache_slot::needs_more_data() const
{
    return stream && (bytes_read == 0 || bytes_read == size || next_line_start + 1 >= bytes_read);
}

// The text returned excludes the newline and points into the buffer, which a later read may move.
// A final line without a terminator still counts as a line; false means the end of the data or a
// read error.
bool source_file_cache_slot::get_next_line(const char** text, size_t* length)
{
    if (needs_more_data())
        read_more();
    if (next_line_start >= bytes_read)
        return false;

    const size_t start = next_line_start;
    size_t scan = start;
    size_t end = 0;
    size_t next = 0;
    bool found = false;
    // Positions are kept as offsets because read_more may reallocate data. After a read the scan
    // goes on where it stopped.
    for (;;) {
        for (; scan < bytes_read; scan++) {
            const char c = data[scan];
            if (c == '\n') {
                end = scan;
                next = scan + 1;
                found = true;
                break;
            }
            if (c == '\r') {
                if (scan + 1 == bytes_read)
                    break;  // not decided until more is read
                // In "ab\r\ncd" the first line is "ab\r" and the next starts at 4; in "ab\rcd" it
                // is "ab" and the next starts at 3.
                end = data[scan + 1] == '\n' ? scan + 1 : scan;
                next = end + 1;
                found = true;
                break;
            }
        }
        if (found || !read_more())
            break;
    }
    if (stream && std::ferror(stream))
        return false;

    if (found) {
        missing_final_newline = false;
    } else {
        // A carriage return as the very last byte was left undecided by the scan; here it ends the
        // line and counts as its terminator.
        const bool ends_in_return = data[bytes_read - 1] == '\r';
        end = ends_in_return ? bytes_read - 1 : bytes_read;
        next = bytes_read;
        missing_final_newline = !ends_in_return;
    }

    *text = data + start;
    *length = end - start;
    last_line++;

    const uint32_t recorded = line_record.length();
    if (last_line <= line_count_hint && recorded < LINE_RECORD_ENTRIES) {
        const bool add = line_count_hint <= LINE_RECORD_ENTRIES
                             ? last_line > recorded
                             : recorded == 0 || last_line * LINE_RECORD_ENTRIES / line_count_hint >= recorded;
        if (add)
            line_record.push({last_line, start, end});
    }
    next_line_start = next;
    return true;
}

// A line already passed is looked up in the record, while a later one is reached by reading on
// from the current position.
bool source_file_cache_slot::read_line_num(size_t n, const char** text, size_t* length)
{
    if (n < 1)
        internal_check_failed(__FILE__, __LINE__, "read_line_num");
    if (n <= last_line) {
        const source_line_entry* entry = nullptr;
        const uint32_t recorded = line_record.length();
        if (recorded > 0) {
            size_t index;
            if (line_count_hint <= LINE_RECORD_ENTRIES)
                index = (n > line_count_hint ? line_count_hint : n) - 1;
            else
                index = n > line_count_hint ? recorded - 1 : n * LINE_RECORD_ENTRIES / line_count_hint;
            if (index < recorded)
                entry = &line_record[uint32_t(index)];
        }
        if (!entry) {
            // Nothing recorded can help, so the file is split again from its first byte, which is
            // still in the buffer.
            next_line_start = 0;
            last_line = 0;
        } else {
            if (entry->line > n)
                internal_check_failed(__FILE__, __LINE__, "read_line_num");
            if (entry->line == n) {
                *text = data + entry->start;
                *length = entry->end - entry->start;
                return true;
            }
            next_line_start = entry->start;
            // One less than the entry's line, because get_next_line counts up as it returns that
            // line again.
            last_line = entry->line - 1;
        }
    }
    const char* skipped;
    size_t skipped_length;
    while (last_line < n - 1)
        if (!get_next_line(&skipped, &skipped_length))
            return false;
    return get_next_line(text, length);
}

text_span source_file_cache_slot::whole_content()
{
    const char* line;
    size_t length;
    // Reading on to the end fills the buffer; the span then covers it from the first byte,
    // wherever the line position was.
    while (get_next_line(&line, &length)) {
    }
    return text_span(data, bytes_read);
}
