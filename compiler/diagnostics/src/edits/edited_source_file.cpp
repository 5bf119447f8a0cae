// One edited file: its edited lines by number and its full edited text.

#include <climits>

#include "diagnostics/edited_source_file.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/pretty_printer.h"
#include "source_lines.h"

namespace {

int compare_line_numbers(int a, int b) { return a - b; }

void put_span(pp_context* printer, text_span text)
{
    if (!text.empty())
        pp_put_text(printer, text.data(), text.data() + text.length());
}

}  // namespace

edited_source_file::edited_source_file(const char* file_name) : file_name_(file_name), lines_(compare_line_numbers) {}

int edited_source_file::get_num_lines(bool* missing_trailing_newline)
{
    if (!missing_trailing_newline)
        internal_check_failed(__FILE__, __LINE__, "get_num_lines");
    if (line_count_ < 0) {
        int count = 0;
        text_span text;
        while (count < INT_MAX && read_source_line(file_name_, count + 1, &text))
            count++;
        line_count_ = count;
    }
    *missing_trailing_newline = source_lacks_final_newline(file_name_);
    return line_count_;
}

bool edited_source_file::apply_fixit(int line, int start_column, int next_column, const char* text, int length)
{
    edited_source_line* record = find_or_add_line(line);
    if (!record)
        return false;
    return record->apply_fixit(start_column, next_column, text, length);
}

edited_source_line* edited_source_file::find_or_add_line(int line)
{
    if (edited_source_line* record = lines_.lookup(line))
        return record;
    text_span source;
    if (!read_source_line(file_name_, line, &source) || source.length() > size_t(edited_source_line::LONGEST_LINE))
        return nullptr;
    auto* record = new edited_source_line(line, source.data(), int(source.length()));
    lines_.insert(line, record);
    return record;
}

bool edited_source_file::write_content(pp_context* printer)
{
    bool missing_trailing_newline;
    const int count = get_num_lines(&missing_trailing_newline);
    for (int line = 1; line <= count; line++) {
        if (const edited_source_line* record = lines_.lookup(line)) {
            for (const added_source_line& added : record->added_lines) {
                pp_put_text(printer, added.text, added.text + added.length);
                pp_put_char(printer, '\n');
            }
            pp_put_text(printer, record->content, record->content + record->length);
        } else {
            text_span source;
            if (!read_source_line(file_name_, line, &source))
                return false;
            put_span(printer, source);
        }
        if (line < count || !missing_trailing_newline)
            pp_put_char(printer, '\n');
    }
    return true;
}
