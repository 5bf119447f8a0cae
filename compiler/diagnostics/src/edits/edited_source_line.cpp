// One edited line: its content after the edits, the edits that moved its
// columns and the whole lines inserted before it.

#include <cstdlib>
#include <cstring>

#include "diagnostics/edited_source_file.h"
#include "diagnostics/internal_error.h"
#include "support/alloc_or_exit.h"

// Keeps an owned, NUL-terminated copy of a source line and edits it in place, one fixit at a time.
// Fixit columns refer to the unedited line; map_column replays the recorded edits over them so
// that apply_fixit can use them on the current content. A successful column edit then records its
// own event, while longer text ending in a newline is stored as a separate added line instead.
// Growth goes through reserve_length, and ensure_terminated restores the NUL afterwards.
edited_source_line::edited_source_line(int line_number, const char* source, int source_length)
    : line(line_number), length(source_length), allocated(source_length + 1)
{
    content = static_cast<char*>(malloc_or_exit(size_t(allocated)));
    if (source_length > 0)
        std::memcpy(content, source, size_t(source_length));
    ensure_terminated();
}

edited_source_line::~edited_source_line()
{
    std::free(content);
    for (added_source_line& added : added_lines)
        std::free(added.text);
    added_lines.release();
    edits.release();
}

int edited_source_line::column_after_edits(int column) const
{
    // Each start is a column as the earlier edits left it, so the events must be replayed in
    // order: with start 5 and delta -3, column 9 becomes 6.
    for (const line_edit_event& event : edits)
        if (event.start <= column)
            column += event.delta;
    return column;
}

bool edited_source_line::apply_fixit(int start_column, int next_column, const char* text, int text_length)
{
    if (text_length > 1 && text[text_length - 1] == '\n') {
        char* copy = static_cast<char*>(malloc_or_exit(size_t(text_length)));
        std::memcpy(copy, text, size_t(text_length - 1));
        copy[text_length - 1] = '\0';
        added_lines.push({copy, text_length - 1});
        return true;
    }

    long long start, next;
    if (!map_column(start_column, &start) || !map_column(next_column, &next))
        return false;
    const long long start_offset = start - 1;
    const long long next_offset = next - 1;
    if (start_offset < 0 || next_offset < 0)
        internal_check_failed(__FILE__, __LINE__, "apply_fixit");
    // An offset equal to length is accepted, which lets a fixit append at the end of the line.
    if (start > next || start_offset > length || next_offset > length)
        return false;
    if (length + text_length - (next - start) > LONGEST_LINE)
        return false;

    const int new_length = length + text_length - (next - start);
    reserve_length(new_length);
    // The two areas may overlap, and length must still be the old one here to give the size of the
    // tail.
    std::memmove(content + start_offset + text_length, content + next_offset, size_t(length - next_offset));
    if (text_length > 0)
        std::memcpy(content + start_offset, text, size_t(text_length));
    length = new_length;
    ensure_terminated();
    // The start is stored as mapped, not as passed in, because later replays compare it with
    // columns already moved by the earlier events.
    edits.push({int(start), int(text_length - (next - start))});
    return true;
}

// A column moved before the start of an earlier edit lay in the text that
// edit removed: the two edits conflict.
bool edited_source_line::map_column(int column, long long* mapped) const
{
    long long at = column;
    for (const line_edit_event& event : edits) {
        if (event.start > at)
            continue;
        at += event.delta;
        // After columns 5 to 7 are deleted (start 5, delta -3), column 6 maps to 3 and is refused,
        // while column 8 maps to 5.
        if (at < event.start)
            return false;
    }
    *mapped = at;
    return true;
}

void edited_source_line::reserve_length(int wanted)
{
    // The strict comparison keeps a byte for the NUL: 10 bytes hold a length of 9, and a length of
    // 10 grows them to 22.
    if (wanted < allocated)
        return;
    allocated = (wanted + 1) * 2;
    content = static_cast<char*>(realloc_or_exit(content, size_t(allocated)));
}

void edited_source_line::ensure_terminated()
{
    if (length >= allocated)
        internal_check_failed(__FILE__, __LINE__, "ensure_terminated");
    content[length] = '\0';
}
