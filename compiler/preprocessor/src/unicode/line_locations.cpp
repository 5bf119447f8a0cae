/*
 * Turns byte positions on the current line into locations for reports, counting columns in bytes
 * from 1.
 */
#include "unicode/unicode_checks.h"

#include "diagnostics/line_map.h"

location_t current_line_column_location(cpp_engine* engine, unsigned column)
{
    return linemap_column_location(engine->line_maps, column);
}

location_t location_of_bytes(cpp_engine* engine, const unsigned char* start, std::size_t length)
{
    const source_buffer* buffer = cpp_internals(engine)->buffer;
    const unsigned first = static_cast<unsigned>(start - buffer->line_base) + 1;
    // The last column is inclusive: offset 4 with length 3 gives columns 5 to 7. A length of 0 is
    // treated as 1, giving a single location without a range.
    const unsigned last = first + static_cast<unsigned>(length ? length - 1 : 0);
    const location_t start_location = current_line_column_location(engine, first);
    if (first == last)
        return start_location;
    const location_t finish_location = current_line_column_location(engine, last);
    return linemap_combine_adhoc_location(engine->line_maps, start_location, {start_location, finish_location}, nullptr,
                                          0);
}
