/*
 * Collects diagnostics as a tree of JSON objects and writes it in one piece at the end.
 * json_output_init puts the hooks into the engine, so it has to run before the first diagnostic.
 * Each ended diagnostic then becomes an object: the first of a group goes into the top-level
 * array, later ones into the children of that first one. The final hook dumps the array to
 * standard error or to a file and deletes it. The hooks share one state per process, not one per
 * engine.
 */
#include "diagnostics/json_output.h"

#include <cstdio>
#include <cstdlib>

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_metadata.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/json_value.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/range_labeler.h"
#include "kind_name.h"
#include "output_file.h"
#include "support/alloc_or_exit.h"

namespace {

// Only top_level and base_file_name are owned here. The two group pointers point into the tree
// below top_level; they are set together and cleared together.
struct json_output_state {
    json_array* top_level = nullptr;
    json_object* current_group = nullptr;
    json_array* current_children = nullptr;
    char* base_file_name = nullptr;
};

json_output_state state;

// Nothing is recorded at the beginning of a diagnostic, since its message is taken from the
// printer's buffer when it ends.
void json_begin_nothing(diagnostic_engine*, diagnostic_item*) {}
void json_begin_group_nothing(diagnostic_engine*) {}

// Only forgets the group, whose objects stay in the top-level array. The next diagnostic then
// starts a new top-level entry.
void json_end_group(diagnostic_engine*)
{
    state.current_group = nullptr;
    state.current_children = nullptr;
}

// Takes ownership of text: the JSON string holds its own copy, so the original is freed here. A
// null text leaves the key out.
void set_owned_text(json_object* object, const char* key, char* text)
{
    if (!text)
        return;
    object->set_string(key, text);
    std::free(text);
}

// The result can still be null when no global maps are set; callers then use a location unchanged
// as its own caret.
const line_map_set* maps_of(const annotated_location* where)
{
    return where->line_maps ? where->line_maps : global_line_maps;
}

// The label text of the range at index, when it has one.
void set_label(json_object* range, const location_range& where, unsigned index)
{
    if (!where.label)
        return;
    const label_text label = where.label->get_text(index);
    if (!label.text)
        return;
    // This copies the text, so an owned label can be freed right after.
    range->set_string("label", label.text);
    if (label.owned)
        std::free(const_cast<char*>(label.text));
}

// The caret is written in every case, an end only when it is known and differs from the caret.
// With caret 20 and a range from 20 to 25, the object gets "caret" and "finish" but no "start".
// Without maps both ends equal the caret, which leaves "caret" alone.
json_object* range_object(diagnostic_engine* engine, const line_map_set* maps, location_t location, location_t caret)
{
    json_object* range = new json_object;
    range->set("caret", json_from_expanded_location(engine, caret));
    const location_pair ends = maps ? linemap_location_range(maps, location) : location_pair{location, location};
    if (ends.start != 0 && ends.start != caret)
        range->set("start", json_from_expanded_location(engine, ends.start));
    if (ends.finish != 0 && ends.finish != caret)
        range->set("finish", json_from_expanded_location(engine, ends.finish));
    return range;
}

json_array* locations_of(diagnostic_engine* engine, const annotated_location* where)
{
    const line_map_set* maps = maps_of(where);
    json_array* locations = new json_array;
    for (unsigned i = 0; i < where->range_count(); i++) {
        const location_t location = where->location_at(i);
        const location_t caret = maps ? linemap_strip_range(maps, location) : location;
        // Ranges without a location are skipped, so the array can be shorter than range_count().
        // Labels are still looked up by the range's own index i, not by the position in the array.
        if (caret == 0)
            continue;
        json_object* range = range_object(engine, maps, location, caret);
        set_label(range, where->range_at(i), i);
        locations->append(range);
    }
    return locations;
}

json_array* fixits_of(diagnostic_engine* engine, const annotated_location* where)
{
    json_array* fixits = new json_array;
    for (unsigned i = 0; i < where->fixit_count(); i++) {
        const fixit* hint = where->fixit_at(i);
        json_object* object = new json_object;
        object->set("start", json_from_expanded_location(engine, hint->start));
        object->set("next", json_from_expanded_location(engine, hint->next));
        // The length is passed along, so the text need not end in a NUL byte.
        object->set("string", new json_string(hint->text, hint->length));
        fixits->append(object);
    }
    return fixits;
}

// Runs once the message is complete in the printer's buffer. The object joins the tree before its
// remaining members are set, which is fine because the tree holds a pointer to it.
void json_end_diagnostic(diagnostic_engine* engine, diagnostic_item* item, diagnostic_kind requested)
{
    json_object* diagnostic = new json_object;
    diagnostic->set("kind", json_kind_name(item->kind, "json_end_diagnostic"));
    diagnostic->set_string("message", pp_buffered_text(engine->printer));
    // The text has been copied by now; left in the buffer, it would run into the next message.
    pp_clear_buffer(engine->printer);
    if (engine->option_name_hook)
        set_owned_text(diagnostic, "option",
                       engine->option_name_hook(engine, item->option_index, requested, item->kind));
    if (engine->option_url_hook)
        set_owned_text(diagnostic, "option_url", engine->option_url_hook(engine, item->option_index));

    // A group without an end keeps collecting children, so json_end_group has to run before the
    // next top-level entry can start.
    if (state.current_group) {
        if (!state.current_children)
            internal_check_failed(__FILE__, __LINE__, "json_end_diagnostic");
        state.current_children->append(diagnostic);
    } else {
        state.top_level->append(diagnostic);
        state.current_group = diagnostic;
        state.current_children = new json_array;
        // The parent owns the array from here on, and prints it as [] when no child follows.
        diagnostic->set("children", state.current_children);
        diagnostic->set_integer("column-origin", engine->column_origin);
    }

    const annotated_location* where = item->location;
    diagnostic->set("locations", locations_of(engine, where));
    if (where->fixit_count() > 0)
        diagnostic->set("fixits", fixits_of(engine, where));
    if (item->metadata) {
        json_object* metadata = new json_object;
        // Metadata without a CWE number still gives a "metadata" member, an empty object.
        if (item->metadata->cwe != 0)
            metadata->set_integer("cwe", item->metadata->cwe);
        diagnostic->set("metadata", metadata);
    }
    // The hook may return null for a path, and set does not accept a null value, hence the inner
    // test.
    if (where->path && engine->json_path_hook)
        if (json_value* path = engine->json_path_hook(engine, where->path))
            diagnostic->set("path", path);
    diagnostic->set_bool("escape-source", where->escape_source);
}

// Writes the top-level array and a newline, then forgets the array.
void write_top_level(FILE* stream)
{
    state.top_level->dump(stream);
    std::fputc('\n', stream);
    std::fflush(stream);
    delete state.top_level;
    state.top_level = nullptr;
    // The group pointers would otherwise point into the tree just deleted.
    json_end_group(nullptr);
}

bool omit_empty = false;

// Without omit_empty a run that had no diagnostics still writes an empty array, so that readers
// get valid JSON.
bool nothing_to_write() { return !state.top_level || (omit_empty && state.top_level->length() == 0); }

void json_stderr_final(diagnostic_engine*)
{
    if (nothing_to_write())
        return;
    write_top_level(stderr);
}

void json_file_final(diagnostic_engine*)
{
    if (nothing_to_write()) {
        std::free(state.base_file_name);
        state.base_file_name = nullptr;
        return;
    }
    // The array is deleted inside the callback. If the file cannot be opened the callback does not
    // run, and the array stays in the state.
    write_output_file(state.base_file_name, ".tov.json", [](FILE* stream) {
        if (state.top_level)
            write_top_level(stream);
    });
    std::free(state.base_file_name);
    state.base_file_name = nullptr;
}

}  // namespace

// Writes the column in both units, plus "column" in the unit the engine is set to. The caller owns
// the returned object.
json_object* json_from_expanded_location(diagnostic_engine* engine, location_t location)
{
    const expanded_location expanded = location_expand(location);
    json_object* object = new json_object;
    if (expanded.file)
        object->set_string("file", expanded.file);
    object->set_integer("line", expanded.line);

    // The column unit is switched on the engine itself for the two computations, so the engine's
    // own choice is saved here and has to be put back before anything else uses it.
    const diagnostic_column_unit own_unit = engine->column_unit;
    engine->column_unit = COLUMN_UNIT_DISPLAY;
    const int display_column = diagnostic_display_column(engine, expanded);
    engine->column_unit = COLUMN_UNIT_BYTE;
    const int byte_column = diagnostic_display_column(engine, expanded);
    engine->column_unit = own_unit;

    object->set_integer("display-column", display_column);
    object->set_integer("byte-column", byte_column);
    switch (own_unit) {
    case COLUMN_UNIT_DISPLAY:
        object->set_integer("column", display_column);
        break;
    case COLUMN_UNIT_BYTE:
        object->set_integer("column", byte_column);
        break;
    default:
        internal_check_failed(__FILE__, __LINE__, "json_from_expanded_location");
    }
    return object;
}

void json_output_omit_empty(bool omit) { omit_empty = omit; }

// Format 1 writes to standard error, every other value to a file named after base_file_name. An
// array that already exists is kept, so diagnostics collected earlier are not lost by a second
// call.
void json_output_init(diagnostic_engine* engine, const char* base_file_name, int format)
{
    if (!state.top_level)
        state.top_level = new json_array;
    engine->begin_hook = json_begin_nothing;
    engine->end_hook = json_end_diagnostic;
    engine->begin_group_hook = json_begin_group_nothing;
    engine->end_group_hook = json_end_group;
    engine->print_path_hook = nullptr;
    // CWE numbers and option names have members of their own in the output, so they are not to be
    // repeated in the message text.
    engine->show_cwe = false;
    engine->show_rules = false;
    engine->show_option_name = false;
    engine->printer->show_color = false;
    if (format == 1) {
        engine->final_hook = json_stderr_final;
        return;
    }
    engine->final_hook = json_file_final;
    // Frees the name of an earlier call; the state keeps its own copy of the new one.
    std::free(state.base_file_name);
    state.base_file_name = strdup_or_exit(base_file_name ? base_file_name : "");
}
