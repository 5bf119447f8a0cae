// The output line and the overlay of the current buffer.

#include "traditional/trad_internal.h"

#include "support/alloc_or_exit.h"

// May move the buffer, so positions that must outlive a call are kept as offsets from the base.
// With 100 bytes used and 50 needed, the new size is 153 * 3 / 2 = 229.
void trad_make_room(cpp_engine* engine, std::size_t needed)
{
    trad_output& out = cpp_internals(engine)->trad_out;
    const std::size_t free_bytes = static_cast<std::size_t>(out.limit - out.cursor);
    if (out.base != nullptr && free_bytes >= needed + 3)
        return;
    const std::size_t used = static_cast<std::size_t>(out.cursor - out.base);
    const std::size_t size = (used + needed + 3) * 3 / 2;
    out.base = static_cast<unsigned char*>(realloc_or_exit(out.base, size));
    out.limit = out.base + size;
    out.cursor = out.base + used;
}

// The text is not copied and must live until trad_remove_overlay. There is one set of saved
// fields, so overlays cannot be nested.
void trad_overlay_buffer(cpp_engine* engine, const unsigned char* text, std::size_t length)
{
    cpp_engine_internals* in = cpp_internals(engine);
    source_buffer* buffer = in->buffer;
    in->overlaid_buffer = buffer;
    in->trad_saved_cur = buffer->cur;
    in->trad_saved_limit = buffer->rlimit;
    in->trad_saved_line_base = buffer->next_line;
    // With the flag set, a reader would fetch a new line in place of the overlay; removing the
    // overlay sets it again.
    buffer->flags &= ~SB_NEED_LINE;
    buffer->cur = buffer->line_base = text;
    buffer->rlimit = text + length;
}

void trad_remove_overlay(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    source_buffer* buffer = in->overlaid_buffer;
    buffer->cur = in->trad_saved_cur;
    buffer->rlimit = in->trad_saved_limit;
    buffer->line_base = in->trad_saved_line_base;
    buffer->flags |= SB_NEED_LINE;
    in->overlaid_buffer = nullptr;
}
