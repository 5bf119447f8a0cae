/*
 * Readies a line for the scanner by cleaning the next one of the current buffer, popping finished
 * buffers until one has text left. False means the end of the input, or that a directive or an
 * argument list may not read on.
 */
#include "lines/source_lines.h"

#include "buffers/buffers.h"

namespace {

bool get_line(cpp_engine* engine)
{
    if (engine->in_directive)
        return false;
    cpp_engine_internals* in = cpp_internals(engine);
    for (;;) {
        source_buffer* buffer = in->buffer;
        if (!(buffer->flags & SB_NEED_LINE))
            return true;
        if (buffer->next_line < buffer->rlimit) {
            _cpp_normalize_line(engine);
            return true;
        }
        // Checked before the pop, so a macro's arguments cannot run on into the buffer below.
        if (in->state.collecting_args)
            return false;
        if (buffer->buf != buffer->rlimit && buffer->next_line > buffer->rlimit && !(buffer->flags & SB_FROM_STAGE3))
            buffer->next_line = buffer->rlimit;
        if (buffer->prev == nullptr || (buffer->flags & SB_RETURN_AT_EOF)) {
            // The EOF token gets a line of its own; the buffer stays.
            cpp_start_next_source_line(engine, 0);
            return false;
        }
        pop_source_buffer(engine);
    }
}

}  // namespace

bool cpp_next_line(cpp_engine* engine) { return get_line(engine); }

bool cpp_next_line_trad(cpp_engine* engine) { return get_line(engine); }
