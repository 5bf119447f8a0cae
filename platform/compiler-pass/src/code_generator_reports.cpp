// From the code generator's serialized diagnostics to the diagnostic engine.

#include "code_generator_reports.h"

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "options/option_lookup.h"
#include "options/option_table.h"
#include "support/concat.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// The option is compared whole with the diagnostic's option text, so a row has to spell it exactly
// the same way.
struct quiet_warning {
    const char* option;
    bool ranges_count;  // a range in a macro expansion is enough
};

// The .def file supplies the rows: the macro exists just for the include and turns each entry into
// one initializer.
constexpr quiet_warning quiet_in_macros[] = {
#define QUIET_IN_MACROS(option, ranges_count) {option, ranges_count},
#include "macro_quiet_warnings.def"
#undef QUIET_IN_MACROS
};

constexpr const char* quiet_in_system_macros[] = {
#define QUIET_IN_SYSTEM_MACROS(option) option,
#include "system_macro_quiet_warnings.def"
#undef QUIET_IN_SYSTEM_MACROS
};

// The option of the diagnostic being reported, for the option-name hook.
const std::string* current_option = nullptr;

// Turns serialized diagnostics into the engine's own. A byte offset in the text handed to the code
// generator becomes a token origin, and place turns that into a location of the line maps. Both
// the origins and the maps are borrowed and must outlive the reporter.
class reporter {
public:
    reporter(const token_origins& origins, line_map_set* maps) : origins_(origins), maps_(maps) {}
    void report(const serialized_diagnostic& diagnostic);

private:
    token_origins::origin origin_of(const serialized_location& where, bool last_byte = false) const;
    bool in_macro(const serialized_location& where, bool last_byte = false) const;
    bool in_system_macro(const serialized_location& where, bool last_byte = false) const;
    bool quiet_in_macro(const serialized_diagnostic& diagnostic) const;
    bool quiet_in_system_macro(const serialized_diagnostic& diagnostic) const;
    bool dropped(const serialized_diagnostic& diagnostic) const;
    location_t place(const token_origins::origin& origin) const;
    location_t token_finish(location_t location) const;
    void add_ranges(annotated_location& location, const serialized_diagnostic& diagnostic) const;
    void add_fixits(annotated_location& location, const serialized_diagnostic& diagnostic) const;
    location_t primary_location(const serialized_diagnostic& diagnostic) const;
    void note_expansions(location_t location) const;
    void report_note(const serialized_diagnostic& note) const;

    const token_origins& origins_;
    line_map_set* maps_;
};

// The code generator's own buffers ("<built-in>", "<scratch space>") are
// not the text it was handed.
bool own_buffer(const std::string& file)
{
    // The size test comes first because front and back need a non-empty string. "<stdin>" is let
    // through, being the name given to text read from standard input.
    return file.size() > 2 && file.front() == '<' && file.back() == '>' && file != "<stdin>";
}

// Range ends are exclusive, so last_byte steps back one byte to land in the final token: for
// offsets 10 to 14 the end is looked up at 13. An end at offset 0 has no byte before it and gives
// an empty origin. Callers take location 0 to mean that the token is unknown.
token_origins::origin reporter::origin_of(const serialized_location& where, bool last_byte) const
{
    if (!where.valid || own_buffer(where.file) || (last_byte && where.offset == 0))
        return {};
    return origins_.at(where.offset - (last_byte ? 1 : 0));
}

// A token of unknown origin counts as outside any macro, so missing information does not silence a
// warning.
bool reporter::in_macro(const serialized_location& where, bool last_byte) const
{
    const location_t location = origin_of(where, last_byte).location;
    return location != 0 && linemap_is_macro_location(maps_, location);
}

// Whether the token went through the expansion of a macro defined in a
// system header, as a token of its body or of one of its arguments.
bool reporter::in_system_macro(const serialized_location& where, bool last_byte) const
{
    location_t location = origin_of(where, last_byte).location;
    bool expanded = false;
    while (location != 0 && linemap_is_macro_location(maps_, location)) {
        const line_map* map = linemap_find_map(maps_, location);
        if (!map || !linemap_is_macro_map(map))
            return false;
        const macro_line_map* macro = linemap_as_macro(map);
        const unsigned index = linemap_unwrap(maps_, location) - macro->map_start;
        // Each token of an expansion has two slots: token 3 has its earlier location in slot 6 and
        // its place in the macro's definition in slot 7.
        const location_t in_definition = macro->token_locations[2 * index + 1];
        if (in_definition != 0 && linemap_in_system_header(maps_, in_definition))
            return true;
        // Goes on to the location the token had before this expansion, which may lie in another
        // expansion. note_expansions follows expansion points instead.
        location = macro->token_locations[2 * index];
        expanded = true;
    }
    // Here the location is an ordinary one. It counts only after at least one expansion, so plain
    // code in a system header does not match.
    return expanded && location != 0 && linemap_in_system_header(maps_, location);
}

// Errors, fatal errors and notes pass whatever their tokens are.
bool reporter::dropped(const serialized_diagnostic& diagnostic) const
{
    if (diagnostic.severity != serialized_severity::warning)
        return false;
    return quiet_in_macro(diagnostic) || quiet_in_system_macro(diagnostic);
}

// A warning quiet inside macro expansions on such tokens.
bool reporter::quiet_in_macro(const serialized_diagnostic& diagnostic) const
{
    const quiet_warning* quiet =
        std::find_if(std::begin(quiet_in_macros), std::end(quiet_in_macros),
                     [&](const quiet_warning& row) { return diagnostic.option == row.option; });
    if (quiet == std::end(quiet_in_macros))
        return false;
    if (in_macro(diagnostic.location))
        return true;
    // Without the flag, a warning whose own location is outside macros is kept even if its ranges
    // touch one.
    return quiet->ranges_count &&
           std::any_of(diagnostic.ranges.begin(), diagnostic.ranges.end(), [&](const serialized_range& range) {
               return in_macro(range.start) || in_macro(range.end, true);
           });
}

// A conversion warning on tokens of a system header's macro expansion.
bool reporter::quiet_in_system_macro(const serialized_diagnostic& diagnostic) const
{
    if (std::none_of(std::begin(quiet_in_system_macros), std::end(quiet_in_system_macros),
                     [&](const char* option) { return diagnostic.option == option; }))
        return false;
    // Ranges count for every listed option here, and one end in such a macro is enough.
    return in_system_macro(diagnostic.location) ||
           std::any_of(diagnostic.ranges.begin(), diagnostic.ranges.end(), [&](const serialized_range& range) {
               return in_system_macro(range.start) || in_system_macro(range.end, true);
           });
}

// A token of a macro's body is placed where the macro was used; a token of
// an argument where the user wrote it; a place inside an ordinary token
// keeps its column.
location_t reporter::place(const token_origins::origin& origin) const
{
    location_t location = origin.location;
    if (location == 0)
        return UNKNOWN_LOCATION;
    if (linemap_is_macro_location(maps_, location)) {
        const resolution_kind kind =
            linemap_token_from_macro_body(maps_, location) ? RESOLVE_TO_EXPANSION_POINT : RESOLVE_TO_SPELLING;
        return linemap_resolve_location(maps_, location, kind, nullptr);
    }
    if (origin.column_offset == 0)
        return location;
    const location_pair token = linemap_location_range(maps_, location);
    // The range is stripped so that the offset applies to a bare position: a token at column 5
    // with offset 3 gives column 8.
    const location_t inside =
        linemap_offset_location(maps_, linemap_strip_range(maps_, token.start), static_cast<int>(origin.column_offset));
    // A position beyond the token's end falls back to the token itself.
    return inside <= token.finish ? inside : location;
}

location_t reporter::token_finish(location_t location) const { return linemap_location_range(maps_, location).finish; }

void reporter::add_ranges(annotated_location& location, const serialized_diagnostic& diagnostic) const
{
    for (const serialized_range& range : diagnostic.ranges) {
        const location_t start = place(origin_of(range.start));
        const location_t finish = place(origin_of(range.end, true));
        // One unknown end drops the whole range, as there is nothing to draw it to.
        if (start == UNKNOWN_LOCATION || finish == UNKNOWN_LOCATION)
            continue;
        // The range begins where the first token's own range begins, which need not be where its
        // caret is.
        const location_t start_caret = linemap_location_range(maps_, start).start;
        location_t end = token_finish(finish);
        // Falling back to the start token alone keeps the range from running backwards.
        if (end < start_caret)  // the ends placed in different expansions
            end = token_finish(start);
        location.add_secondary_range(location_make(start_caret, start_caret, end), DISPLAY_RANGE_ONLY);
    }
}

// Fix-its on ordinary tokens of one line only.
void reporter::add_fixits(annotated_location& location, const serialized_diagnostic& diagnostic) const
{
    for (const serialized_fixit& fixit : diagnostic.fixits) {
        const token_origins::origin first = origin_of(fixit.range.start);
        const bool insertion = fixit.range.start.offset == fixit.range.end.offset;
        // An insertion replaces no bytes, so there is no last byte to look up and the first token
        // serves for both ends.
        const token_origins::origin last = insertion ? first : origin_of(fixit.range.end, true);
        if (first.location == 0 || last.location == 0 || linemap_is_macro_location(maps_, first.location) ||
            linemap_is_macro_location(maps_, last.location))
            continue;
        const location_t start = linemap_strip_range(maps_, place(first));
        // The end is one column past the last replaced byte: replacing columns 5 to 7 gives start
        // 5 and next 8.
        const location_t next =
            insertion ? start : linemap_offset_location(maps_, linemap_strip_range(maps_, place(last)), 1);
        const expanded_location a = location_expand(start);
        const expanded_location b = location_expand(next);
        if (!a.file || !b.file || std::strcmp(a.file, b.file) != 0 || a.line != b.line)
            continue;
        location.add_fixit(start, next, fixit.text.c_str());
    }
}

location_t reporter::primary_location(const serialized_diagnostic& diagnostic) const
{
    return place(origin_of(diagnostic.location));
}

// "in expansion of macro" for each macro the token went through, from the
// innermost, each at the place in the macro's definition.
void reporter::note_expansions(location_t location) const
{
    while (location != 0 && linemap_is_macro_location(maps_, location)) {
        const line_map* map = linemap_find_map(maps_, location);
        if (!map || !linemap_is_macro_map(map))
            return;
        const macro_line_map* macro = linemap_as_macro(map);
        const location_t plain = linemap_unwrap(maps_, location);
        const unsigned index = plain - macro->map_start;
        const location_t in_definition = macro->token_locations[2 * index + 1];
        // Without a place in the definition, the note falls back to where the macro was used.
        inform(in_definition != 0 ? in_definition : macro->expansion_point, "in expansion of macro %qs",
               linemap_macro_name(macro));
        location = macro->expansion_point;
    }
}

void reporter::report_note(const serialized_diagnostic& note) const
{
    annotated_location location(maps_, primary_location(note));
    add_ranges(location, note);
    add_fixits(location, note);
    // The message is passed as an argument because a percent sign in it would otherwise be read as
    // a format directive.
    inform(&location, "%s", note.message.c_str());
}

// An option of the option table that controls warnings.
int table_option(const std::string& option)
{
    // Returns 0 for an option the table cannot name, which report takes as "no option". The size
    // test also keeps the step past the dash within the text.
    if (option.size() < 3)
        return 0;
    const std::size_t index = lookup_option_index(option.c_str() + 1, OPTF_LANGUAGE_C | OPTF_LANGUAGE_CXX);
    // The comparison with the full text refuses an entry that matches only part of the option.
    if (index >= option_count || std::strcmp(option_table[index].text, option.c_str()) != 0 ||
        !(option_table[index].flags & OPTF_WARNING))
        return 0;
    return static_cast<int>(index);
}

void reporter::report(const serialized_diagnostic& diagnostic)
{
    // A dropped warning takes its child notes with it, since they are reported only at the end.
    if (diagnostic.severity == serialized_severity::ignored || dropped(diagnostic))
        return;
    if (diagnostic.severity == serialized_severity::note) {
        report_note(diagnostic);
        return;
    }
    // The scope lasts until the function returns, so the diagnostic, its expansion notes and its
    // child notes form one group.
    diagnostic_group_scope group;
    annotated_location location(maps_, primary_location(diagnostic));
    add_ranges(location, diagnostic);
    add_fixits(location, diagnostic);
    diagnostic_kind kind = DIAG_ERROR;
    int option = 0;
    if (diagnostic.severity == serialized_severity::warning) {
        kind = DIAG_WARNING;
        option = table_option(diagnostic.option);
    } else if (diagnostic.severity == serialized_severity::fatal) {
        kind = DIAG_FATAL;
    }
    // An option missing from the table has no number to hand to diagnostic_emit, so its text is
    // left here for code_generator_option_name. It is cleared right after the call, or later
    // diagnostics would show this name and the pointer could outlive the diagnostic.
    current_option = option == 0 && !diagnostic.option.empty() ? &diagnostic.option : nullptr;
    const bool issued = diagnostic_emit(kind, &location, option, "%s", diagnostic.message.c_str());
    current_option = nullptr;
    // Notes make no sense without their diagnostic, so none follow one the engine did not issue.
    if (!issued)
        return;
    // Takes the origin's own location, not the one from place, which has already resolved macro
    // locations and would leave no expansions to walk.
    note_expansions(origin_of(diagnostic.location).location);
    for (const serialized_diagnostic& note : diagnostic.children)
        report_note(note);
}

}  // namespace

void report_code_generator_diagnostics(const std::vector<serialized_diagnostic>& diagnostics,
                                       const token_origins& origins, line_map_set* maps)
{
    reporter r(origins, maps);
    for (const serialized_diagnostic& diagnostic : diagnostics)
        r.report(diagnostic);
}

// Gives nullptr unless report has set an option text for the diagnostic being emitted.
char* code_generator_option_name(int requested_kind, int final_kind)
{
    if (!current_option)
        return nullptr;
    // A warning turned into an error shows the option that did so; skipping two characters removes
    // "-W", so "-Wshadow" becomes "-Werror=shadow".
    if (requested_kind == DIAG_WARNING && final_kind == DIAG_ERROR)
        return concat_strings("-Werror=", current_option->c_str() + 2, nullptr);
    return concat_strings(current_option->c_str(), nullptr);
}
