// The edit session: fix-its applied to the files they edit, and the edited
// texts and diffs of those files.

#include "diagnostics/edit_session.h"

#include <cstring>

#include "diagnostics/annotated_location.h"
#include "diagnostics/edited_source_file.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/pretty_printer.h"
#include "raw_printer_scope.h"
#include "support/alloc_or_exit.h"

namespace {

int compare_file_names(const char* a, const char* b) { return std::strcmp(a, b); }

char* copy_of_text(pp_context* printer) { return strdup_or_exit(pp_buffered_text(printer)); }

}  // namespace

edit_session::edit_session() : files_(compare_file_names) {}

edit_session::~edit_session() = default;

void edit_session::record_fixits(annotated_location* location)
{
    if (!valid_)
        return;
    if (location->fixits_refused()) {
        valid_ = false;
        return;
    }
    for (unsigned i = 0; i < location->fixit_count(); i++)
        if (!apply_fixit(location->fixit_at(i)))
            valid_ = false;
}

bool edit_session::apply_fixit(const fixit* hint)
{
    if (!valid_)
        return false;
    const expanded_location start = linemap_client_expand_location(hint->start, ASPECT_START);
    const expanded_location next = linemap_client_expand_location(hint->next, ASPECT_START);
    if (!start.file || start.file != next.file || start.line != next.line)
        return false;
    if (start.column == 0 || next.column == 0)
        return false;
    if (hint->length > size_t(edited_source_line::LONGEST_LINE))
        return false;
    edited_source_file* file = get_or_insert_file(start.file);
    if (!valid_)
        return false;
    return file->apply_fixit(start.line, start.column, next.column, hint->text, int(hint->length));
}

char* edit_session::edited_text(const char* file_name)
{
    if (!valid_)
        return nullptr;
    edited_source_file* file = get_file(file_name);
    if (!file)
        return nullptr;
    pp_context printer;
    if (!file->write_content(&printer))
        return nullptr;
    return copy_of_text(&printer);
}

int edit_session::column_after_edits(const char* file_name, int line, int column)
{
    edited_source_file* file = get_file(file_name);
    if (!file)
        return column;
    const edited_source_line* record = file->get_line(line);
    if (!record)
        return column;
    return record->column_after_edits(column);
}

char* edit_session::diff_text(bool show_file_names)
{
    if (!valid_)
        return nullptr;
    pp_context printer;
    write_diff(&printer, show_file_names);
    return copy_of_text(&printer);
}

void edit_session::write_diff(pp_context* printer, bool show_file_names)
{
    if (!valid_)
        return;
    raw_printer_scope raw(printer);
    for (auto* node = files_.minimum(); node; node = files_.successor(node->key))
        node->value->write_file_diff(printer, show_file_names);
}

edited_source_file* edit_session::get_file(const char* file_name)
{
    if (!file_name)
        internal_check_failed(__FILE__, __LINE__, "get_file");
    return files_.lookup(file_name);
}

edited_source_file* edit_session::get_or_insert_file(const char* file_name)
{
    if (!file_name)
        internal_check_failed(__FILE__, __LINE__, "get_or_insert_file");
    if (edited_source_file* file = files_.lookup(file_name))
        return file;
    auto* file = new edited_source_file(file_name);
    files_.insert(file_name, file);
    return file;
}
