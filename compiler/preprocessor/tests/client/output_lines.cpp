// Line markers and line breaks of the preprocessed output.

#include "output_lines.h"

#include <cstring>

namespace {

// Keeps the line numbers of the output in step with the source. file_changed only notes a marker,
// which goes out with the next text, move, file change or finish; a rename arriving earlier
// replaces it. move_to then reaches a line by empty lines or by a marker. file_, line_ and
// line_has_text_ describe where the output stands, so whatever writes must update them.
constexpr unsigned MAX_EMPTY_LINES = 8;

// Two null names are equal, and one null differs from any name; strcmp sees only real strings.
bool same_file(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

void write_quoted_name(std::FILE* out, const char* name)
{
    std::fputc('"', out);
    for (const char* p = name; *p; ++p) {
        if (*p == '"' || *p == '\\')
            std::fputc('\\', out);
        std::fputc(*p, out);
    }
    std::fputc('"', out);
}

}  // namespace

void output_lines::file_changed(const line_map* map)
{
    // A marker has to start at the beginning of a line.
    end_line();
    const ordinary_line_map* ordinary = map ? linemap_as_ordinary(map) : nullptr;
    // A rename before any text of the file replaces the noted change but
    // keeps whether it entered or left a file.
    const bool replaces_pending = ordinary && marker_.pending
                                  && (ordinary->reason == LC_RENAME || ordinary->reason == LC_RENAME_VERBATIM);
    unsigned nesting = 0;
    // Only a leading 1 or 2 is nesting; a leading 3 is the system-header flag and is worked out
    // again below.
    if (replaces_pending)
        nesting = marker_.flags[0] == 1 || marker_.flags[0] == 2 ? marker_.flags[0] : 0;
    else if (marker_.pending)
        write_pending_marker(marker_.line);
    if (!ordinary)
        return;
    // An entry without an include point, where no #include led to the file, gets no flag 1.
    if (ordinary->reason == LC_ENTER && ordinary->include_point != 0)
        nesting = 1;
    else if (ordinary->reason == LC_LEAVE)
        nesting = 2;
    marker_ = file_marker {};
    marker_.file = ordinary->file;
    unsigned count = 0;
    // Flags are packed from the front and zero ends the list: entering a header with sysp 2 gives
    // 1 3 4.
    if (nesting != 0)
        marker_.flags[count++] = nesting;
    if (ordinary->sysp != 0)
        marker_.flags[count++] = 3;
    if (ordinary->sysp == 2)
        marker_.flags[count++] = 4;
    marker_.line = ordinary->first_line;
    marker_.pending = true;
}

// Returns the column of the place, or 0 without touching the output when there is no usable place.
int output_lines::move_to(location_t location)
{
    const ordinary_line_map* map = nullptr;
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
            std::fputc('\n', out_);
    } else {
        write_marker(place.file, line, nullptr);
        file_ = place.file;
    }
    line_ = line;
    return place.column;
}

// newlines must equal the line breaks inside text, because they are not counted here.
void output_lines::write_text(const unsigned char* text, std::size_t length, unsigned newlines)
{
    if (length == 0)
        return;
    if (marker_.pending)
        write_pending_marker(marker_.line);
    std::fwrite(text, 1, length, out_);
    line_ += newlines;
    // Text that ends in a newline has closed its line, so end_line adds no second one.
    line_has_text_ = text[length - 1] != '\n';
}

// Does nothing on an empty line, so repeated calls are harmless.
void output_lines::end_line()
{
    if (!line_has_text_)
        return;
    std::fputc('\n', out_);
    ++line_;
    line_has_text_ = false;
}

void output_lines::finish()
{
    end_line();
    // A file change with no text after it still shows in the output.
    if (marker_.pending)
        write_pending_marker(marker_.line);
}

// Null flags mean none. With flags 1 and 3 the line reads # 12 "a.c" 1 3.
void output_lines::write_marker(const char* file, unsigned line, const unsigned* flags)
{
    std::fprintf(out_, "# %u ", line);
    write_quoted_name(out_, file);
    for (unsigned i = 0; flags && i < MAX_MARKER_FLAGS && flags[i] != 0; ++i)
        std::fprintf(out_, " %u", flags[i]);
    std::fputc('\n', out_);
}

// The line comes from the caller, as move_to may want one beyond the noted line.
void output_lines::write_pending_marker(unsigned line)
{
    write_marker(marker_.file, line, marker_.flags);
    file_ = marker_.file;
    line_ = line;
    marker_.pending = false;
}
