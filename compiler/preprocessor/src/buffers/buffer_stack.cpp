// Pushing and popping source buffers.

#include "buffers/buffers.h"
#include "conditionals/conditionals.h"
#include "files/files.h"

#include "support/obstack.h"

#include <cstdlib>
#include <cstring>

// The text is not copied, so it must outlive the buffer. The record comes from an obstack, so
// buffers have to be popped in the reverse order of pushing.
source_buffer* push_source_buffer(cpp_engine* engine, const unsigned char* text, std::size_t length, bool from_stage3)
{
    cpp_engine_internals* internals = engine->internals;
    auto* buffer = static_cast<source_buffer*>(obstack_allocate(&internals->buffer_obstack, sizeof(source_buffer)));
    std::memset(buffer, 0, sizeof *buffer);
    buffer->next_line = buffer->buf = text;
    buffer->rlimit = text + length;
    buffer->flags = SB_NEED_LINE | (from_stage3 ? SB_FROM_STAGE3 : 0);
    buffer->prev = internals->buffer;
    internals->buffer = buffer;
    return buffer;
}

void pop_source_buffer(cpp_engine* engine)
{
    cpp_engine_internals* internals = engine->internals;
    source_buffer* buffer = internals->buffer;
    report_unterminated_conditionals(engine, buffer);
    // Both fields are copied out here because the record itself is gone after obstack_release
    // below.
    include_file* file = buffer->file;
    const unsigned char* to_free = buffer->to_free;

    // An unterminated conditional may have left skipping on; without this reset the buffer
    // underneath would be skipped too.
    engine->skipping = false;
    internals->buffer = buffer->prev;
    std::free(buffer->notes);
    obstack_release(&internals->buffer_obstack, buffer);

    // Only file buffers get a leave entry in the line map; for other texts to_free may be null,
    // which std::free accepts.
    if (file) {
        pop_file_buffer(engine, file, to_free);
        change_line_map_file(engine, LC_LEAVE, nullptr, 0, 0);
    } else {
        std::free(const_cast<unsigned char*>(to_free));
    }
}

void stop_all_input(cpp_engine* engine)
{
    const cpp_engine_internals* in = engine->internals;
    for (source_buffer* buffer = in->buffer; buffer != nullptr; buffer = buffer->prev) {
        // A buffer that traditional mode has overlaid with a directive's
        // line ends at its own text's end, not at the overlay's.
        buffer->next_line = buffer == in->overlaid_buffer ? in->trad_saved_limit : buffer->rlimit;
        // With no open conditionals left, pop_source_buffer has nothing to report for this buffer.
        buffer->if_stack = nullptr;
    }
}
