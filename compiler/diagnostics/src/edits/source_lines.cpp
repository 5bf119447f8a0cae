// Source lines for the edit session from the engine's source file cache.

#include "source_lines.h"

#include <cstddef>

#include "diagnostics/internal_error.h"
#include "diagnostics/source_file_cache.h"

// Fetches one line of a file through the source cache of the global engine, which must exist
// before the call. Lines count from 1, and text is written only on success.
bool read_source_line(const char* file, int line, text_span* text)
{
    if (!global_diagnostic_engine)
        internal_check_failed(__FILE__, __LINE__, "read_source_line");
    // This must come before the cast to size_t, which would turn a negative line into a huge one.
    if (line <= 0)
        return false;
    source_file_cache_slot* slot = diagnostic_source_cache(global_diagnostic_engine)->slot_of(file);
    const char* data;
    size_t length;
    if (!slot || !slot->read_line_num(size_t(line), &data, &length))
        return false;
    *text = text_span(data, length);
    return true;
}

bool source_lacks_final_newline(const char* file) { return source_cache_lacks_final_newline(file); }
