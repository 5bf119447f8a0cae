// Line markers and line breaks of the preprocessed output.

#include "output_lines.h"

#include <cstdio>
#include <cstring>

// The pass writes its output from one thread: no stream lock per byte.

namespace {

constexpr unsigned MAX_EMPTY_LINES = 8;

bool same_file(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

// 1 entering an included file, 2 returning to the includer, else 0.
unsigned nesting_flag(const ordinary_line_map* map)
{
    // An entry without an include point has no includer, so it gets 0 rather than flag 1.
    if (map->reason == LC_ENTER && map->include_point != 0)
        return 1;
    return map->reason == LC_LEAVE ? 2 : 0;
}

bool is_rename(const ordinary_line_map* map) { return map->reason == LC_RENAME || map->reason == LC_RENAME_VERBATIM; }

void write_quoted_name(std::FILE* out, const char* name)
{
    putc_unlocked('"', out);
    for (const char* p = name; *p; ++p) {
        if (*p == '"' || *p == '\\')
            putc_unlocked('\\', out);
        putc_unlocked(*p, out);
    }
    putc_unlocked('"', out);
}

}  // namespace

void output_lines::file_changed(const line_map* map)
{
    // The open line ends first, so that a marker starts at the beginning of a line.
    end_line();
    const ordinary_line_map* ordinary = map ? linemap_as_ordinary(map) : nullptr;
    unsigned nesting = ordinary ? nesting_flag(ordinary) : 0;
    // A rename before any text of the file replaces the noted change and
    // keeps whether that one entered or left a file.
    if (marker_.pending && ordinary && is_rename(ordinary))
        nesting = marker_.nesting;
    else if (marker_.pending)
        write_pending_marker(marker_.line);
    if (ordinary)
        marker_ = {ordinary->file, ordinary->first_line, nesting, ordinary->sysp, true};
}

int output_lines::move_to(location_t location)
{
    const ordinary_line_map* map = nullptr;
    // Text from a macro counts as standing where the macro is used, so its definition's line
    // causes no marker.
    const location_t resolved = linemap_resolve_location(maps_, location, RESOLVE_TO_EXPANSION_POINT, &map);
    if (!map)
        return 0;
    const expanded_location place = linemap_expand_location(maps_, map, resolved);
    if (!place.file || place.line <= 0)
        return 0;
    const unsigned line = static_cast<unsigned>(place.line);
    end_line();
    if (marker_.pending) {
        write_pending_marker(line);
    } else if (same_file(file_, place.file) && line >= line_ && line - line_ <= MAX_EMPTY_LINES) {
        for (; line_ < line; ++line_)
            putc_unlocked('\n', out_);
    } else {
        // No file was entered or left here, so there is no nesting flag, and the system level of
        // the last marker still holds.
        write_marker({place.file, line, 0, system_level_, false});
        file_ = place.file;
    }
    line_ = line;
    return place.column;
}

void output_lines::write_text(const unsigned char* text, std::size_t length, unsigned newlines)
{
    // Empty text must not write the pending change, and it has no last byte for the test below.
    if (length == 0)
        return;
    if (marker_.pending)
        write_pending_marker(marker_.line);
    fwrite_unlocked(text, 1, length, out_);
    // The count comes from the caller; a wrong one would shift every later gap.
    line_ += newlines;
    line_has_text_ = text[length - 1] != '\n';
}

void output_lines::end_line()
{
    if (!line_has_text_)
        return;
    putc_unlocked('\n', out_);
    ++line_;
    line_has_text_ = false;
}

void output_lines::finish()
{
    end_line();
    if (marker_.pending)
        write_pending_marker(marker_.line);
}

void output_lines::write_marker(const file_marker& marker)
{
    // Only the printing is skipped: the callers still update file_ and line_, so gaps are measured
    // the same way without markers.
    if (!markers_)
        return;
    std::fprintf(out_, "# %u ", marker.line);
    write_quoted_name(out_, marker.file);
    if (marker.nesting != 0)
        std::fprintf(out_, " %u", marker.nesting);
    if (marker.system_level != 0)
        std::fputs(" 3", out_);
    if (marker.system_level == 2)
        std::fputs(" 4", out_);
    putc_unlocked('\n', out_);
}

void output_lines::write_pending_marker(unsigned line)
{
    marker_.line = line;
    write_marker(marker_);
    file_ = marker_.file;
    system_level_ = marker_.system_level;
    line_ = line;
    marker_.pending = false;
}
