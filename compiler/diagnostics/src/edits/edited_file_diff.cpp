// The unified diff of one edited file: hunks of changed lines with three
// lines of context, coloured as the diff colours say.

#include <cstdio>

#include "diagnostics/color.h"
#include "diagnostics/edited_source_file.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/pretty_printer.h"
#include "source_lines.h"

namespace {

constexpr int CONTEXT_LINES = 3;

void put_source_line(pp_context* printer, const char* file, int line)
{
    text_span source;
    if (read_source_line(file, line, &source) && !source.empty())
        pp_put_text(printer, source.data(), source.data() + source.length());
}

void put_line_text(pp_context* printer, const char* text, int length)
{
    if (length > 0)
        pp_put_text(printer, text, text + length);
}

// The last line of context after an edited line; a placeholder's own line
// is context already.
int context_end(const edited_source_line* record)
{
    return record->line + CONTEXT_LINES - (record->actually_edited() ? 0 : 1);
}

}  // namespace

void edited_source_file::write_file_diff(pp_context* printer, bool show_file_names)
{
    if (show_file_names) {
        pp_put_string(printer, color_start(printer->show_color, "diff-filename"));
        pp_put_string(printer, "--- ");
        pp_put_string(printer, file_name_);
        pp_put_char(printer, '\n');
        pp_put_string(printer, "+++ ");
        pp_put_string(printer, file_name_);
        pp_put_char(printer, '\n');
        pp_put_string(printer, color_end_sequence(printer->show_color));
    }

    bool missing_trailing_newline;
    const int line_count = get_num_lines(&missing_trailing_newline);
    int line_delta = 0;
    auto* node = lines_.minimum();
    while (node) {
        const int old_start = node->key - CONTEXT_LINES > 1 ? node->key - CONTEXT_LINES : 1;
        const edited_source_line* last = node->value;
        for (;;) {
            auto* next = lines_.successor(last->line);
            if (!next || context_end(last) < next->key - CONTEXT_LINES)
                break;
            last = next->value;
        }
        const int end = context_end(last);
        const int old_end = end < line_count ? end : line_count;
        line_delta += write_hunk(printer, old_start, old_end, old_start + line_delta);
        node = lines_.successor(last->line);
    }
}

int edited_source_file::write_hunk(pp_context* printer, int old_start, int old_end, int new_start)
{
    const int old_count = old_end - old_start + 1;
    int new_count = 0;
    for (int line = old_start; line <= old_end; line++) {
        const edited_source_line* record = lines_.lookup(line);
        new_count += record ? record->lines_after_edits() : 1;
    }

    pp_put_string(printer, color_start(printer->show_color, "diff-hunk"));
    char header[96];
    std::snprintf(header, sizeof header, "%s -%i,%i +%i,%i %s", "@@", old_start, old_count, new_start, new_count,
                  "@@\n");
    pp_put_string(printer, header);
    pp_put_string(printer, color_end_sequence(printer->show_color));

    int line = old_start;
    while (line <= old_end) {
        if (!lines_.lookup(line)) {
            pp_put_char(printer, ' ');
            put_source_line(printer, file_name_, line);
            pp_put_char(printer, '\n');
            line++;
            continue;
        }
        int last = line;
        while (last < old_end && lines_.lookup(last + 1))
            last++;
        print_run_of_changed_lines(printer, line, last);
        line = last + 1;
    }
    return new_count - old_count;
}

void edited_source_file::print_run_of_changed_lines(pp_context* printer, int first_line, int last_line)
{
    pp_put_string(printer, color_start(printer->show_color, "diff-delete"));
    for (int line = first_line; line <= last_line; line++) {
        const edited_source_line* record = lines_.lookup(line);
        if (!record)
            internal_check_failed(__FILE__, __LINE__, "print_run_of_changed_lines");
        if (!record->actually_edited())
            continue;
        pp_put_char(printer, '-');
        put_source_line(printer, file_name_, line);
        pp_put_char(printer, '\n');
    }
    pp_put_string(printer, color_end_sequence(printer->show_color));

    pp_put_string(printer, color_start(printer->show_color, "diff-insert"));
    for (int line = first_line; line <= last_line; line++) {
        const edited_source_line* record = lines_.lookup(line);
        if (!record)
            internal_check_failed(__FILE__, __LINE__, "print_run_of_changed_lines");
        for (const added_source_line& added : record->added_lines) {
            pp_put_char(printer, '+');
            put_line_text(printer, added.text, added.length);
            pp_put_char(printer, '\n');
        }
        pp_put_char(printer, record->actually_edited() ? '+' : ' ');
        put_line_text(printer, record->content, record->length);
        pp_put_char(printer, '\n');
    }
    pp_put_string(printer, color_end_sequence(printer->show_color));
}
