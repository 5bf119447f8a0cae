// Entering a found file: once-only files, guarded files, precompiled
// headers, C++ header units, reading, and pushing the file's buffer.

#include "buffers/buffers.h"
#include "files/file_tables.h"
#include "files/files.h"
#include "files/open_failure.h"
#include "files/seen_file_search.h"

#include "diagnostics/converted_source.h"
#include "preprocessor/dependency_record.h"
#include "preprocessor/deps.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

namespace {

// place_in_line_maps does not step back once the highest location has reached this value.
constexpr location_t LAST_ORDINARY_LOCATION = 0x6FFFFFFF;

// The first two newlines open a header unit's text; the third stays writable
// behind the buffer's end.
unsigned char header_unit_lead[] = "\n\n\n";

// Later size comparisons then use the length of the text as read, not the one fstat gave.
void sync_size(include_file* file) { file->status.st_size = file->source.size; }

// Both texts must be loaded; the sizes are compared first so that memcmp stays within both.
bool same_text(const include_file* a, const include_file* b)
{
    return a->source.size == b->source.size &&
           std::memcmp(a->source.buffer, b->source.buffer, static_cast<std::size_t>(a->source.size)) == 0;
}

// Whether another file already entered, or once-only, has the same contents.
bool contents_seen_before(cpp_engine* engine, include_file* file, include_kind kind)
{
    cpp_engine_internals* internals = engine->internals;
    // As long as no file has been marked once-only, the comparison, which may read files again, is
    // skipped altogether.
    if (!internals->once_only_seen)
        return false;
    for (include_file* other = internals->all_files; other; other = other->next_file) {
        // An #import is compared with every other file on the list, an #include only with
        // once-only ones. Equal time and size are required first, so that few candidates have to
        // be read.
        if (other == file || !(kind == INC_IMPORT || other->once_only) || other->source.saved_errno ||
            other->status.st_mtime != file->status.st_mtime || other->status.st_size != file->status.st_size)
            continue;
        // A file still entered has had its text cleaned in place: read it afresh.
        include_file* copy = nullptr;
        include_file* reading = other;
        if (other->source.buffer && !other->source.buffer_valid) {
            copy = static_cast<include_file*>(calloc_or_exit(1, sizeof(include_file)));
            copy->name = other->name;
            copy->dir = other->dir;
            copy->source.path = other->source.path;
            copy->source.base_name = other->source.base_name;
            // Zero from calloc would pass for an open descriptor; -1 makes read_include_file open
            // the path.
            copy->source.descriptor = -1;
            reading = copy;
        }
        // A failed read counts as different contents, so the file is still entered.
        const bool read = reading->source.buffer_valid || read_include_file(engine, reading, 0);
        const bool same = read && same_text(reading, file);
        if (copy) {
            // Only the text and the record are freed here. The name, directory and path are
            // borrowed from the other record, and free_include_file would free the name as well.
            std::free(const_cast<unsigned char*>(copy->source.buffer_start));
            std::free(copy);
        }
        if (same)
            return true;
    }
    return false;
}

// A match in the table of a precompiled header's files.
bool seen_in_loaded_table(cpp_engine* engine, include_file* file, include_kind kind)
{
    if (!seen_file_table_loaded())
        return false;
    if (kind == INC_IMPORT)
        return seen_file_table_matches(file, true);
    if (!seen_file_table_has_once_only() || !seen_file_table_matches(file, false))
        return false;
    // Later includes of this file now stop at the first test of _cpp_push_file, without a read or
    // a table search.
    mark_file_once_only(engine, file);
    return true;
}

// The higher of the includer's level and the directory's: a file from a level 0 directory included
// by a level 1 header is entered at level 1. The includer is the current buffer, so this must run
// before the new one is pushed.
unsigned entered_system_level(const cpp_engine* engine, const include_file* file)
{
    const source_buffer* buffer = engine->internals->buffer;
    if (!buffer || !file->dir)
        return 0;
    return buffer->sysp > file->dir->system_level ? buffer->sysp : file->dir->system_level;
}

void record_dependency(cpp_engine* engine, const include_file* file, unsigned system_level)
{
    const cpp_option_set& options = engine->options;
    // A system file needs a style above 1, others one above 0. The push count lets a file through
    // only before its first entry, so it is recorded once however often it is included.
    if (options.deps_style <= (system_level ? 1 : 0) || file->push_count != 0 || !file->source.path ||
        !file->source.path[0] || (file == engine->internals->main_file && options.deps_skip_main))
        return;
    deps_add_dep(cpp_get_dependency_record(engine), file->source.path);
}

// The text the client gave in place of a header unit's include.
void push_header_unit(cpp_engine* engine, char* text)
{
    push_source_buffer(engine, header_unit_lead, 2, true);
    // The length has to be taken first, because the newline overwrites the terminating NUL and the
    // text is no C string afterwards.
    const std::size_t length = std::strlen(text);
    text[length] = '\n';
    source_buffer* buffer = push_source_buffer(engine, reinterpret_cast<unsigned char*>(text), length, true);
    // The buffer now owns the client's text.
    buffer->to_free = reinterpret_cast<unsigned char*>(text);
}

void push_file_text(cpp_engine* engine, include_file* file, unsigned system_level)
{
    cpp_engine_internals* internals = engine->internals;
    const bool from_stage3 = engine->options.preprocessed_input && !engine->options.directives_only;
    // The text is cleaned in place while it is read, so it no longer serves for comparing or
    // entering again; both then read the file afresh.
    file->source.buffer_valid = false;
    ++file->push_count;
    source_buffer* buffer =
        push_source_buffer(engine, file->source.buffer, static_cast<std::size_t>(file->source.size), from_stage3);
    buffer->file = file;
    buffer->sysp = static_cast<unsigned char>(system_level);
    buffer->to_free = file->source.buffer_start;
    // Starts the search for an include guard anew for this file; pop_file_buffer collects the
    // result.
    internals->guard_valid = 1;
    internals->guard_macro = nullptr;
}

// The included text starts on the line after the directive, not one later.
void place_in_line_maps(cpp_engine* engine, include_file* file, include_kind kind, unsigned system_level)
{
    line_map_set* maps = engine->line_maps;
    bool stepped_back = false;
    if (!file->pch_name && kind < INC_COMMAND_LINE && maps->highest_location != LAST_ORDINARY_LOCATION) {
        --maps->highest_location;
        stepped_back = true;
    }
    // Plain text enters a new file in the line maps. A header unit stays in the including file, so
    // its current line is begun again instead, one line earlier.
    if (file->header_unit <= 0) {
        change_line_map_file(engine, LC_ENTER, file->source.path, kind == INC_MAIN_INJECTED ? 0 : 1, system_level);
    } else if (stepped_back) {
        const ordinary_line_map* map = linemap_last_ordinary_map(maps);
        if (map) {
            const std::uint32_t line = linemap_line_of(map, maps->highest_line);
            linemap_begin_line(maps, line ? line - 1 : 0, COLUMN_HINT_AFTER_DIRECTIVE);
        }
    }
}

}  // namespace

// True means that a buffer was pushed and its text is to be read next. False covers a file that is
// skipped, a precompiled header that was loaded instead, and a failed read. The tests run from
// cheap to costly, so the file is read only when its record cannot settle the matter.
bool _cpp_push_file(cpp_engine* engine, include_file* file, include_kind kind, location_t location)
{
    cpp_engine_internals* internals = engine->internals;
    if (file->once_only)
        return false;
    if (kind == INC_IMPORT) {
        // Marked before the push count is tested, so that a file already entered by #include is
        // also skipped from now on.
        mark_file_once_only(engine, file);
        if (file->push_count > 0)
            return false;
    }
    // While the guard macro is defined the whole text would be skipped; after an #undef the file
    // is entered again.
    if (file->guard_macro && node_is_macro(file->guard_macro))
        return false;
    if (file->pch_name) {
        if (auto read_pch = internals->callbacks.read_pch)
            read_pch(engine, file->pch_name, file->source.descriptor, file->source.path);
        // The descriptor was passed to the callback, so it is forgotten here rather than closed.
        // Clearing the name below keeps a later include from loading the header twice.
        file->source.descriptor = -1;
        std::free(file->pch_name);
        file->pch_name = nullptr;
        return false;
    }

    unsigned system_level = 0;
    char* unit_text = nullptr;
    // header_unit is 0 until this choice is made, then 1 for a unit or -1 for text, so the client
    // is not asked again about the same file.
    if (file->header_unit == 0 && kind < INC_MAIN && kind != INC_INCLUDE_NEXT && internals->callbacks.translate_include)
        unit_text = internals->callbacks.translate_include(engine, engine->line_maps, location, file->source.path);
    if (unit_text) {
        push_header_unit(engine, unit_text);
        file->header_unit = 1;
        mark_file_once_only(engine, file);
    } else {
        file->header_unit = -1;
        if (!file->source.buffer_valid && !read_include_file(engine, file, location))
            return false;
        // Both searches compare contents and so need the text loaded. A duplicate leaves here
        // before it is recorded as a dependency.
        if (seen_in_loaded_table(engine, file, kind) || contents_seen_before(engine, file, kind))
            return false;
        system_level = entered_system_level(engine, file);
        record_dependency(engine, file, system_level);
        push_file_text(engine, file, system_level);
    }
    place_in_line_maps(engine, file, kind, system_level);
    return true;
}

bool read_include_file(cpp_engine* engine, include_file* file, location_t location)
{
    // Failures are remembered: a file that could not be opened or read is not tried, or reported,
    // a second time.
    if (file->dont_read || file->source.saved_errno)
        return false;
    if (file->source.descriptor == -1 && !open_include_file(file)) {
        report_open_failure(engine, file, false, location);
        return false;
    }
    if (cpp_read_source_file(engine, &file->source, location, engine->options.input_charset))
        sync_size(file);
    else
        file->dont_read = 1;
    close_include_file(file);
    return !file->dont_read;
}

void mark_file_once_only(cpp_engine* engine, include_file* file)
{
    // Engine-wide, this switches on the content comparison for the files that follow.
    engine->internals->once_only_seen = 1;
    file->once_only = 1;
}

void pop_file_buffer(cpp_engine* engine, include_file* file, const unsigned char* text_to_free)
{
    cpp_engine_internals* internals = engine->internals;
    // The macro is kept only if the guard is still valid at the end of the file, and a guard found
    // earlier is not replaced.
    if (internals->guard_valid && !file->guard_macro)
        file->guard_macro = internals->guard_macro;
    internals->guard_valid = 0;
    if (!text_to_free)
        return;
    // The freed text need not be the file's own. If it is, the record must drop its pointers, or
    // free_include_file would free the same memory again.
    if (text_to_free == file->source.buffer_start) {
        file->source.buffer = nullptr;
        file->source.buffer_start = nullptr;
        file->source.buffer_valid = false;
    }
    std::free(const_cast<unsigned char*>(text_to_free));
}
