/*
 * Acts on the notes that line cleaning left about trigraphs and escaped newlines, once scanning
 * has reached them. The notes lie in order of position, and cur_note in the buffer remembers how
 * far they are handled, so each is acted on once. An escaped newline also moves line_base and
 * starts a new source line, which keeps later locations in step with the source.
 */
#include "lines/source_lines.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "lines/trigraphs.h"
#include "support/char_classes.h"

namespace {

// In a comment only a trigraph spelling a backslash that escapes the newline
// is worth a warning; next is the note after it.
bool trigraph_matters_in_comment(const cpp_engine* engine, const line_note& note, const line_note& next)
{
    if (note.kind != '/')
        return false;
    if (engine->options.trigraphs)
        return next.pos == note.pos;
    const unsigned char* p = note.pos + 3;
    while (is_blank_char(*p))
        ++p;
    return *p == '\n' && p < next.pos;
}

void warn_about_trigraph(cpp_engine* engine, const line_note& note, location_t line, unsigned column)
{
    const int third = static_cast<int>(note.kind);
    if (engine->options.trigraphs)
        cpp_report_warning_with_line(engine, CPP_WARN_TRIGRAPHS, line, column, "trigraph ??%c converted to %c", third,
                                     static_cast<int>(trigraph_map[note.kind]));
    else
        cpp_report_warning_with_line(engine, CPP_WARN_TRIGRAPHS, line, column,
                                     "trigraph ??%c ignored, use -trigraphs to enable", third);
}

location_t current_line(const cpp_engine* engine)
{
    return engine->line_maps != nullptr ? engine->line_maps->highest_line : 0;
}

}  // namespace

void cpp_start_next_source_line(cpp_engine* engine, unsigned column_hint)
{
    line_map_set* maps = engine->line_maps;
    if (maps == nullptr)
        return;
    const ordinary_line_map* map = linemap_last_ordinary_map(maps);
    if (map == nullptr)
        return;
    linemap_begin_line(maps, linemap_line_of(map, maps->highest_line) + 1, column_hint);
}

void _cpp_process_line_notes(cpp_engine* engine, int in_comment)
{
    source_buffer* buffer = cpp_internals(engine)->buffer;
    // The sentinel after the line stops the walk; it is never acted on.
    while (buffer->cur_note < buffer->notes_used) {
        const line_note note = buffer->notes[buffer->cur_note];
        if (note.pos > buffer->cur || note.kind == '\n')
            break;
        // Advanced first, so notes[cur_note] below is the following note; the sentinel guarantees
        // that there is one.
        ++buffer->cur_note;
        // Columns count from 1, and this one must be taken before line_base moves below.
        const auto column = static_cast<unsigned>(note.pos - buffer->line_base + 1);
        const location_t line = current_line(engine);

        if (note.kind == '\\' || note.kind == ' ') {
            if (note.kind == ' ' && !in_comment)
                cpp_report_with_line(engine, CPP_LEVEL_WARNING, line, column,
                                     "backslash and newline separated by space");
            // Cleaning sets next_line one past rlimit when the text ended without a newline.
            if (buffer->next_line > buffer->rlimit) {
                cpp_report_with_line(engine, CPP_LEVEL_PEDWARN, line, column, "backslash-newline at end of file");
                buffer->next_line = buffer->rlimit;
            }
            // Joining wrote the continuation over the backslash, so the new source line begins at
            // the note.
            buffer->line_base = note.pos;
            cpp_start_next_source_line(engine, 0);
        } else if (note.kind < 256 && trigraph_map[note.kind] != 0) {
            if (engine->options.warn_trigraphs &&
                (!in_comment || trigraph_matters_in_comment(engine, note, buffer->notes[buffer->cur_note])))
                warn_about_trigraph(engine, note, line, column);
        } else if (note.kind != 0) {
            internal_check_failed(__FILE__, __LINE__, __func__);
        }
    }
}
