// Columns of SARIF regions in the unit the log declares: UTF-16 code units
// of the line counted from 1. A tab is one unit; a byte that is not UTF-8
// is one unit, as the U+FFFD that stands for it in the log's texts.
#include "diagnostics/display_width.h"
#include "diagnostics/source_file_cache.h"
#include "sarif_writer.h"

namespace {

int utf16_units(uint32_t code_point)
{
    if (code_point <= 0xFFFF)
        return 1;
    if (code_point <= 0x10FFFF)
        return 2;
    // Longer forms than UTF-8 has print as one U+FFFD per byte.
    return code_point <= 0x1FFFFF ? 4 : code_point <= 0x3FFFFFF ? 5 : 6;
}

const column_policy UTF16_POLICY = {1, 1, utf16_units};

// The column of the character at the byte column, or just past it; bytes
// beyond the line (or of a line that cannot be read) count one unit each.
int utf16_column(diagnostic_engine* engine, const expanded_location& where, bool past)
{
    const char* text = nullptr;
    size_t length = 0;
    if (where.file && where.line > 0)
        if (source_file_cache_slot* slot = diagnostic_source_cache(engine)->slot_of(where.file))
            if (!slot->read_line_num(size_t(where.line), &text, &length))
                length = 0;
    cpp_display_width_computation walk(reinterpret_cast<const unsigned char*>(text), length, UTF16_POLICY);
    const size_t before = size_t(where.column - 1);
    while (!walk.done() && walk.bytes_processed() < before)
        walk.step();
    long long units = walk.display_columns();
    if (walk.bytes_processed() < before)
        units += before - walk.bytes_processed();
    if (past)
        units += walk.done() ? 1 : walk.step();
    return int(units + 1);
}

}  // namespace

int sarif_column(const sarif_writer& writer, expanded_location where)
{
    return utf16_column(writer.engine, where, false);
}

int sarif_column_after(const sarif_writer& writer, expanded_location where)
{
    return utf16_column(writer.engine, where, true);
}
