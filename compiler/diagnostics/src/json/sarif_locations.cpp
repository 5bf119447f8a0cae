// Where a SARIF result points: physical and logical locations, regions with
// their context snippets, the code flow of an execution path and fixes.
#include <cstdlib>
#include <string>

#include "diagnostics/annotated_location.h"
#include "diagnostics/charset_conversion.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_path.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/logical_location.h"
#include "diagnostics/source_file_cache.h"
#include "sarif_writer.h"

namespace {

// Returns the SARIF word for a logical location kind, using the kind as an index, so the table
// must stay in the numbering order of the kinds. Kind 0 has no word and gives null, which
// sarif_logical_location_object takes as "write no kind"; kind 1 gives "function".
const char* logical_location_kind_word(int kind)
{
    static const char* const words[] = {nullptr, "function",   "member",    "module",  "namespace",
                                        "type",  "returnType", "parameter", "variable"};
    // The bound is the last table entry, so a kind added after LOGICAL_LOCATION_VARIABLE fails
    // here until both the table and this test are extended.
    if (kind < 0 || kind > LOGICAL_LOCATION_VARIABLE)
        internal_check_failed(__FILE__, __LINE__, "logical_location_kind_word");
    return words[kind];
}

// The caret, start and finish of a location, expanded; false unless all
// three lie in one file and the ends on lines of it (numbered from 1).
struct expanded_range {
    expanded_location caret;
    expanded_location start;
    expanded_location finish;
};

// The out value may be filled even when the result is false, so callers must test the result
// before reading it.
bool expand_range(location_t location, expanded_range* out)
{
    if (!global_line_maps)
        return false;
    const location_t caret = linemap_strip_range(global_line_maps, location);
    if (caret <= BUILTINS_LOCATION)
        return false;
    // The ends come from the original location, since the stripped caret no longer carries a
    // range.
    const location_pair ends = linemap_location_range(global_line_maps, location);
    out->caret = location_expand(caret);
    out->start = location_expand(ends.start);
    out->finish = location_expand(ends.finish);
    // File names are compared by pointer. Three null names therefore count as one file, and
    // read_lines has to test for null itself.
    return out->start.file == out->caret.file && out->finish.file == out->caret.file && out->start.line > 0 &&
           out->finish.line > 0;
}

// The lines from the start's to the finish's, each with its newline; false
// when a line cannot be read.
bool read_lines(diagnostic_engine* engine, const expanded_range& range, std::string* text)
{
    if (!range.start.file)
        return false;
    source_file_cache_slot* slot = diagnostic_source_cache(engine)->slot_of(range.start.file);
    if (!slot)
        return false;
    for (int line = range.start.line; line <= range.finish.line; line++) {
        const char* bytes;
        size_t length;
        // A failure in the middle leaves the lines read so far in the text, so a caller must drop
        // the text when the result is false.
        if (line <= 0 || !slot->read_line_num(size_t(line), &bytes, &length))
            return false;
        text->append(bytes, length);
        text->push_back('\n');
    }
    return true;
}

// Builds the location of one path event. Physical and logical parts are left out when the event
// has none, but the message is always written, empty if the event has no text.
json_object* event_location(sarif_writer& writer, const diagnostic_event& event)
{
    json_object* location = new json_object;
    if (json_object* physical = sarif_physical_location_for(writer, event.location()))
        location->set("physicalLocation", physical);
    if (const void* logical = event.logical_location()) {
        json_array* logical_locations = new json_array;
        logical_locations->append(sarif_logical_location_object(static_cast<const struct logical_location*>(logical)));
        location->set("logicalLocations", logical_locations);
    }
    const event_description description = event.description(false);
    location->set("message", sarif_message_object(description.text ? description.text : ""));
    // An owned description came from malloc and is released here, only after the message object
    // has been built from it.
    if (description.owned)
        std::free(const_cast<char*>(description.text));
    return location;
}

// Wraps an event's location with what the event means and how deep in the call stack it happens.
json_object* thread_flow_location(sarif_writer& writer, const diagnostic_event& event)
{
    json_object* flow_location = new json_object;
    flow_location->set("location", event_location(writer, event));
    const diagnostic_event_meaning meaning = event.meaning();
    const char* const words[] = {maybe_get_verb_str(meaning.verb), maybe_get_noun_str(meaning.noun),
                                 maybe_get_property_str(meaning.property)};
    json_array* kinds = nullptr;
    for (const char* word : words) {
        if (!word)
            continue;
        // The array is made at the first word found, so an event whose verb, noun and property are
        // all unknown gets no "kinds" member instead of an empty one.
        if (!kinds)
            kinds = new json_array;
        kinds->append(new json_string(word));
    }
    if (kinds)
        flow_location->set("kinds", kinds);
    flow_location->set_integer("nestingLevel", event.stack_depth());
    return flow_location;
}

// A region from start to finish; the end column is that of finish, or just
// past it. Columns are left out where a location has none.
json_object* region_object(const sarif_writer& writer, const expanded_location& start, const expanded_location& finish,
                           bool past_finish)
{
    json_object* region = new json_object;
    region->set_integer("startLine", start.line);
    // sarif_column accepts only columns above 0, so a location that has just a line must not reach
    // it.
    if (start.column > 0)
        region->set_integer("startColumn", sarif_column(writer, start));
    // An end line equal to the start line is left out.
    if (finish.line != start.line)
        region->set_integer("endLine", finish.line);
    // For plain ASCII text in columns 5 to 7, past_finish gives startColumn 5 and endColumn 8;
    // without it the end would be 7. A range passes its last character and needs the step, while a
    // fix-it passes a position that is already the end.
    if (finish.column > 0)
        region->set_integer("endColumn",
                            past_finish ? sarif_column_after(writer, finish) : sarif_column(writer, finish));
    return region;
}

// The next position of a fix-it is the first one kept, so no step past it is made. When start and
// next are equal the region is empty and the fix is a pure insertion.
json_object* deleted_region(const sarif_writer& writer, const fixit& hint)
{
    return region_object(writer, location_expand(hint.start), location_expand(hint.next), false);
}

json_object* single_member(const char* key, json_value* value)
{
    json_object* object = new json_object;
    object->set(key, value);
    return object;
}

json_array* single_element(json_value* value)
{
    json_array* array = new json_array;
    array->append(value);
    return array;
}

}  // namespace

// Writes only the names the logical location has; each null name is skipped, as is a kind without
// a word.
json_object* sarif_logical_location_object(const logical_location* logical)
{
    json_object* object = new json_object;
    if (logical->short_name)
        object->set_string("name", logical->short_name);
    if (logical->fully_qualified_name)
        object->set_string("fullyQualifiedName", logical->fully_qualified_name);
    if (logical->decorated_name)
        object->set_string("decoratedName", logical->decorated_name);
    if (const char* kind = logical_location_kind_word(logical->kind))
        object->set_string("kind", kind);
    return object;
}

// Uses the primary location, index 0. The result is never null: with no usable place and no
// logical location it is an empty object, to which add_related_location still adds a message and
// an id.
json_object* sarif_location_for(sarif_writer& writer, const annotated_location* where, const logical_location* logical)
{
    json_object* location = new json_object;
    if (json_object* physical = sarif_physical_location_for(writer, where->location_at(0)))
        location->set("physicalLocation", physical);
    if (logical)
        location->set("logicalLocations", single_element(sarif_logical_location_object(logical)));
    return location;
}

json_object* sarif_physical_location_for(sarif_writer& writer, location_t location)
{
    // Reserved locations up to BUILTINS_LOCATION lie in no source file, and without line maps
    // nothing can be expanded. Callers then leave out the whole physicalLocation member.
    if (location <= BUILTINS_LOCATION || !global_line_maps)
        return nullptr;
    const expanded_location expanded = location_expand(location);
    if (!expanded.file)
        return nullptr;
    json_object* physical = new json_object;
    physical->set("artifactLocation", sarif_artifact_location(writer, expanded.file));
    // The name is also collected in the writer's set, which compares pointers and not texts.
    writer.file_names.add(expanded.file);
    // Region and context region can each be missing, for example when a range spans two files; the
    // physical location then still names the file.
    if (json_object* region = sarif_region_for(writer, location))
        physical->set("region", region);
    if (json_object* context = sarif_context_region_for(writer, location))
        physical->set("contextRegion", context);
    return physical;
}

// The finish of a range is its last character, so the end column is asked for just past it.
json_object* sarif_region_for(sarif_writer& writer, location_t location)
{
    expanded_range range;
    if (!expand_range(location, &range))
        return nullptr;
    return region_object(writer, range.start, range.finish, true);
}

// The context covers whole lines, so it has line numbers but no columns. Its snippet is optional:
// the region is returned even if the source cannot be read.
json_object* sarif_context_region_for(sarif_writer& writer, location_t location)
{
    expanded_range range;
    if (!expand_range(location, &range))
        return nullptr;
    json_object* region = new json_object;
    region->set_integer("startLine", range.start.line);
    if (range.finish.line != range.start.line)
        region->set_integer("endLine", range.finish.line);
    std::string text;
    // JSON text has to be valid UTF-8, so lines in another encoding are left out of the log. The
    // lines must be read before the check, which looks at the text they filled.
    if (read_lines(writer.engine, range, &text) &&
        utf8_is_valid(reinterpret_cast<const unsigned char*>(text.data()), text.size()))
        region->set("snippet", single_member("text", new json_string(text.data(), text.size())));
    return region;
}

// The path must not be null; sarif_result_for tests it before calling. All events go, in path
// order, into a single thread flow of a single code flow.
json_array* sarif_code_flows_for(sarif_writer& writer, const annotated_location* where)
{
    const diagnostic_event_path* path = where->path;
    if (path->event_count() == 0)
        return nullptr;
    json_array* locations = new json_array;
    for (unsigned i = 0; i < path->event_count(); i++)
        locations->append(thread_flow_location(writer, path->event_at(i)));
    json_object* thread_flow = single_member("locations", locations);
    return single_element(single_member("threadFlows", single_element(thread_flow)));
}

// Describes all fix-its of a diagnostic as one fix with one artifact change, holding a replacement
// for each hint in their order.
json_array* sarif_fixes_for(sarif_writer& writer, const annotated_location* where)
{
    const expanded_location primary = location_expand(where->location_at(0));
    if (!primary.file)
        return nullptr;
    // Fixes are applied whole: none when a part has no place.
    for (unsigned i = 0; i < where->fixit_count(); i++) {
        // All hints are checked before the first object is made, so returning null here leaves
        // nothing half built.
        const fixit* hint = where->fixit_at(i);
        if (location_expand(hint->start).line <= 0 || location_expand(hint->next).line <= 0)
            return nullptr;
    }
    json_object* change = new json_object;
    // The file of the fixes is not an artifact of the run.
    change->set("artifactLocation", sarif_artifact_location(writer, primary.file));
    json_array* replacements = new json_array;
    for (unsigned i = 0; i < where->fixit_count(); i++) {
        const fixit* hint = where->fixit_at(i);
        json_object* replacement = new json_object;
        replacement->set("deletedRegion", deleted_region(writer, *hint));
        replacement->set("insertedContent", single_member("text", new json_string(hint->text, hint->length)));
        replacements->append(replacement);
    }
    change->set("replacements", replacements);
    return single_element(single_member("artifactChanges", single_element(change)));
}
