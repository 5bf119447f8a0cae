/*
 * Produces the next logical line, passing over lines that give no output or are being skipped;
 * when a buffer has no more lines, it is popped and the result is false.
 */
#include "buffers/buffers.h"
#include "lines/source_lines.h"
#include "traditional/trad_internal.h"

bool trad_read_line(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (in->buffer == nullptr)
        return false;
    do {
        if ((in->buffer->flags & SB_NEED_LINE) && !cpp_next_line_trad(engine)) {
            pop_source_buffer(engine);
            return false;
        }
    } while (!_cpp_copy_logical_line(engine, nullptr, false) || engine->skipping);
    return in->buffer != nullptr;
}
