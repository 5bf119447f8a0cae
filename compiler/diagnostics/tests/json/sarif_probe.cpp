// Reports the diagnostics of one named case through the engine with SARIF
// output, in the current directory, so that a checker can read the log back.
//
//   sarif-probe CASE
//
// Cases write the sources they report on ("a.c", relative, and "b.c" named
// by its absolute path) and the log "out.sarif", unless they say otherwise.
// A third file, never written, has a relative name that a URI cannot hold
// as it is: "my file #1:" and the byte 0xFF, then ".c".

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "diagnostics/annotated_location.h"
#include "diagnostics/client_data_provider.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/sarif_output.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_metadata.h"
#include "diagnostics/diagnostic_path.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/logical_location.h"

namespace {

const char A_SOURCE[] = "int value = 42;\n\tint bb = 1;\nline three\nline four\n";
const char B_SOURCE[] = "first line of b\nsecond line of b\n";
// Tabs, a two-byte character and one outside the Basic Multilingual Plane.
const char WIDE_SOURCE[] = "\tint\tz = w + 1;\ns = \"\xc3\xa9\xf0\x9f\x98\x80\"; x\n";

// Numbering starts at 1 because the cases pass 0 for a diagnostic that no option controls.
enum {
    OPTION_FOO = 1,
    OPTION_BAR = 2
};

// The temporary stream is closed at the end of the statement, so the content is handed to the
// system before any diagnostic is reported. An existing file is replaced, which some cases use to
// swap a.c, and binary mode keeps the bytes as given.
void write_file(const std::string& name, const std::string& content)
{
    std::ofstream(name, std::ios::binary) << content;
}

// The set over a.c (map 0), b.c (map 1), the odd name (map 2) and
// "<command-line>" (map 3, whose lines start at 0), which include nothing.
class probe_maps {
public:
    // The order of the add_file calls fixes the map numbers that at() and range() take, so a new
    // file belongs at the end. The global pointer set last refers to a member, so this object has
    // to outlive the reporting; main releases the set only after finishing the engine.
    probe_maps()
    {
        char directory[PATH_MAX];
        if (!getcwd(directory, sizeof directory))
            std::exit(2);
        // Kept as a member so that the name passed to the map stays valid as long as the set does.
        b_path = std::string(directory) + "/b.c";
        line_map_set_init(&set, BUILTINS_LOCATION);
        set.allocation_size_hook = linemap_exact_allocation_size;
        add_file("a.c", 4);
        add_file(b_path.c_str(), 2);
        add_file("my file #1:\xff.c", 1);
        add_file("<command-line>", 1, 0);
        global_line_maps = &set;
    }

    // The file is an index into the maps and is not checked, so it must be 0 to 3. Column 0 is
    // used for a location that means the whole line.
    location_t at(unsigned file, int line, int column)
    {
        return linemap_line_column_location(&set, &set.ordinary_maps[file], line, column);
    }
    location_t range(unsigned file, int line, int first, int last_line, int last)
    {
        return location_make(at(file, line, first), at(file, line, first), at(file, last_line, last));
    }

    line_map_set set{};
    std::string b_path;

private:
    // Begins lines first_line to lines + 1: 1 to 5 for a.c with its four lines, and 0 to 2 for
    // "<command-line>".
    void add_file(const char* name, int lines, int first_line = 1)
    {
        linemap_add_ordinary_map(&set, LC_ENTER, 0, name, first_line);
        // One line more, so that columns of the last line stay inside the map.
        for (int line = first_line; line <= lines + 1; line++)
            linemap_begin_line(&set, line, 100);
    }
};

// The spelling follows the final kind, after any promotion: foo stays a warning and gives "-Wfoo",
// while bar, classified as an error, gives "-Werror=bar". Other options, 0 among them, have no
// name.
char* option_name(diagnostic_engine*, int option, diagnostic_kind, diagnostic_kind final)
{
    const char* name = option == OPTION_FOO ? "foo" : option == OPTION_BAR ? "bar" : nullptr;
    if (!name)
        return nullptr;
    return diagnostic_format_string(final == DIAG_ERROR ? "-Werror=%s" : "-W%s", name);
}

// Only foo has a URL, so bar covers an option with a name but no link.
char* option_url(diagnostic_engine*, int option)
{
    return option == OPTION_FOO ? diagnostic_format_string("https://docs.invalid/foo") : nullptr;
}

// Options, kinds, ranges, groups and artifacts.
void report_results(probe_maps& maps)
{
    diagnostic_engine* engine = global_diagnostic_engine;
    engine->option_name_hook = option_name;
    engine->option_url_hook = option_url;
    // Must come before the warning on bar, which is then reported as an error.
    diagnostic_classify_option(engine, OPTION_BAR, DIAG_ERROR, 0);
    warning_at(maps.range(0, 1, 5, 1, 9), OPTION_FOO, "first %qs", "foo");
    warning_at(maps.range(0, 2, 2, 2, 4), OPTION_FOO, "after a tab");
    warning_at(maps.at(0, 3, 1), OPTION_BAR, "promoted");
    {
        // The scope ties the note to the error before it; the braces end the group so that the
        // last diagnostic stands on its own.
        diagnostic_group_scope group;
        error_at(maps.range(1, 1, 3, 2, 2), "across lines");
        inform(maps.at(0, 4, 2), "see here");
    }
    // Location 0 stands for no known place, so this result has no file to point at.
    sorry_at_location(0, "nowhere");
}

// The first and third warnings share one CWE and the second has another, so the log has to deal
// with a repeated identifier that is not adjacent to its first use.
void report_cwe(probe_maps& maps)
{
    metadata_record null_deref;
    null_deref.cwe = 476;
    metadata_record overflow;
    overflow.cwe = 121;
    annotated_location first(&maps.set, maps.at(0, 1, 1));
    annotated_location second(&maps.set, maps.at(0, 2, 1));
    annotated_location third(&maps.set, maps.at(0, 3, 1));
    warning_meta(&first, null_deref, 0, "null");
    warning_meta(&second, overflow, 0, "overflow");
    warning_meta(&third, null_deref, 0, "null again");
}

void report_fixits(probe_maps& maps)
{
    annotated_location where(&maps.set, maps.at(0, 1, 5));
    where.add_replacement(location_pair{maps.at(0, 1, 3), maps.at(0, 1, 5)}, "xyz");
    where.add_insertion_before(maps.at(0, 1, 7), "(");
    error_at(&where, "fix me");
}

const logical_location MAIN_FUNCTION = {"main", "app::main", "_ZN3app4mainEv", LOGICAL_LOCATION_FUNCTION};
// Only the first name is filled in and the kind is unknown, the sparse counterpart of
// MAIN_FUNCTION.
const logical_location HELPER_FUNCTION = {"helper", nullptr, nullptr, LOGICAL_LOCATION_UNKNOWN};

// One step of a path with fixed answers. The same pointer serves as function and as logical
// location, so two events count as being in one function only if they share the record. The text
// and the record are borrowed and must outlive the event.
class probe_event : public diagnostic_event {
public:
    probe_event(location_t where, int depth, const char* text, diagnostic_event_meaning meaning,
                const struct logical_location* logical)
        : where(where), depth(depth), text(text), how(meaning), logical(logical)
    {
    }
    location_t location() const override { return where; }
    const void* function() const override { return logical; }
    int stack_depth() const override { return depth; }
    // Makes a fresh copy at each call and ignores the argument, so the wording is the same
    // whichever form is asked for.
    event_description description(bool) const override { return {strdup(text), true}; }
    const void* logical_location() const override { return logical; }
    diagnostic_event_meaning meaning() const override { return how; }

private:
    location_t where;
    int depth;
    const char* text;
    diagnostic_event_meaning how;
    const struct logical_location* logical;
};

// Three events at depths 0, 1 and 2. The first two have a place, a meaning and a function; the
// last has none of these, so a writer meets a bare event in the same path.
class probe_path : public diagnostic_event_path {
public:
    explicit probe_path(probe_maps& maps)
        : events{probe_event(maps.at(0, 1, 1), 0, "entry", {3, 3, 0}, &MAIN_FUNCTION),
                 probe_event(maps.at(0, 2, 2), 1, "taken", {7, 0, 1}, &HELPER_FUNCTION),
                 probe_event(0, 2, "nowhere", {}, nullptr)}
    {
    }
    // Must match the size of the array, since event_at does not check its index.
    unsigned event_count() const override { return 3; }
    const diagnostic_event& event_at(unsigned i) const override { return events[i]; }

private:
    probe_event events[3];
};

// With a count of 0 no event may be asked for, and a caller that does so anyway ends the program.
class empty_path : public diagnostic_event_path {
public:
    unsigned event_count() const override { return 0; }
    const diagnostic_event& event_at(unsigned) const override { std::abort(); }
};

// Columns after tabs and characters of more than one byte, in a region and
// in a fix-it.
void report_columns(probe_maps& maps)
{
    // Replaces the text main wrote, before the first report can read the file. The line maps stay
    // as they are, since the columns used fit the lines begun there.
    write_file("a.c", WIDE_SOURCE);
    warning_at(maps.at(0, 1, 6), 0, "after two tabs");
    annotated_location where(&maps.set, maps.at(0, 1, 10));
    where.add_replacement(location_pair{maps.at(0, 1, 10), maps.at(0, 1, 14)}, "v");
    error_at(&where, "replace the sum");
    // Columns are bytes: the quotes of the literal are at 5 and 12, the two-byte character at 6
    // and 7, and the four-byte one at 8 to 11.
    error_at(maps.range(0, 2, 5, 2, 12), "the literal");
    // The end, column 8, is the first byte of the four-byte character, so the range names that
    // character without reaching its last byte.
    warning_at(maps.range(0, 2, 6, 2, 8), 0, "its characters");
    // The "x" is byte 15 but only the eleventh character of the line, or the twelfth UTF-16 unit,
    // so the ways of counting give different answers here.
    warning_at(maps.at(0, 2, 15), 0, "after them");
}

// A location without a column, one on line 0, a fix-it there, a path
// without events and two equal notes.
void report_edge_shapes(probe_maps& maps)
{
    annotated_location line_zero(&maps.set, maps.at(3, 0, 1));
    line_zero.add_insertion_before(maps.at(3, 0, 1), ";");
    warning_at(&line_zero, 0, "line zero");
    empty_path path;
    annotated_location whole_line(&maps.set, maps.at(0, 3, 0));
    whole_line.path = &path;
    // Opened after the line-zero warning, so the group holds just the error and its two notes. It
    // lasts to the end of the function.
    diagnostic_group_scope group;
    error_at(&whole_line, "the whole line");
    inform(maps.at(0, 4, 2), "same note");
    inform(maps.at(0, 4, 2), "same note");
}

// A tool description with gaps: there is no information URI, and each plugin leaves some of its
// fields null.
class probe_version : public tool_version_info {
public:
    const char* tool_name() const override { return "tov"; }
    char* make_full_name() const override { return strdup("tov (Tarvel) 1.0"); }
    const char* version_text() const override { return "1.0"; }
    char* make_information_uri() const override { return nullptr; }
    unsigned plugin_count() const override { return 2; }
    plugin_version_info plugin_at(unsigned i) const override
    {
        // The first plugin lacks the middle field and the second has nothing else, so a reader of
        // these records must cope with null in any of the three.
        if (i == 0)
            return {"lint", nullptr, "0.3"};
        return {nullptr, "Full Lint", nullptr};
    }
};

// Gives the same function for every diagnostic. The language is known only for the exact name
// "a.c", so b.c, known by its absolute path, gets null.
class probe_provider : public client_data_provider {
public:
    const tool_version_info* version_info() const override { return &version; }
    const logical_location* current_logical_location() const override { return &MAIN_FUNCTION; }
    const char* source_language(const char* file) const override
    {
        return std::strcmp(file, "a.c") == 0 ? "c" : nullptr;
    }

private:
    probe_version version;
};

// A client data provider and an execution path.
void report_provider_and_path(probe_maps& maps)
{
    global_diagnostic_engine->client_data_hooks = new probe_provider;
    // The path is local and the location only points to it, so it must live until the warning has
    // been reported. The warning is at the place of the second event.
    probe_path path(maps);
    annotated_location where(&maps.set, maps.at(0, 2, 2));
    where.path = &path;
    warning_at(&where, 0, "with a path");
}

// Maps the command-line name to the code that reports. Some names also steer main: "stderr" and
// "unwritable" choose where the log goes, and the prefix "omitted-" turns on leaving out empty
// logs. Renaming one of these changes what it tests.
const std::map<std::string, std::function<void(probe_maps&)>> cases = {
    {"empty", [](probe_maps&) {}},
    {"results", report_results},
    {"cwe", report_cwe},
    {"fixits", report_fixits},
    {"provider-and-path", report_provider_and_path},
    {"columns", report_columns},
    {"version",
     [](probe_maps&) {
         global_diagnostic_engine->client_data_hooks = new tool_version_provider("1.2.3", "https://tarvel.invalid/tov");
     }},
    {"edge-shapes", report_edge_shapes},
    {"uris",
     [](probe_maps& maps) {
         error_at(maps.at(2, 1, 1), "odd name");
         error_at(maps.at(1, 1, 1), "absolute name");
     }},
    {"invalid-utf8",
     [](probe_maps& maps) {
         // The source has an invalid byte at the reported column, 5, and the message carries
         // another, so both must be made valid for the log.
         write_file("a.c", "int \xff;\n");
         error_at(maps.at(0, 1, 5), "bad byte \xfe");
     }},
    {"fatal", [](probe_maps& maps) { fatal_error(maps.at(0, 1, 1), "no way on"); }},
    {"internal-error",
     [](probe_maps& maps) {
         // Reported first, so that there is already a result when the internal error comes.
         warning_at(maps.at(0, 1, 1), 0, "before");
         internal_error("broken %d", 7);
     }},
    {"stderr", [](probe_maps& maps) { error_at(maps.at(1, 2, 1), "on standard error"); }},
    {"unwritable", [](probe_maps& maps) { error_at(maps.at(0, 1, 1), "lost"); }},
    // A writer told to leave out a log without results.
    {"omitted-empty", [](probe_maps&) {}},
    {"omitted-with-result", [](probe_maps& maps) { warning_at(maps.at(0, 1, 1), 0, "kept"); }},
};

}  // namespace

int main(int argc, char** argv)
{
    // Checked before any file is written, and it makes the lookup with at() below certain to
    // succeed.
    if (argc != 2 || !cases.count(argv[1])) {
        std::fprintf(stderr, "usage: sarif-probe CASE\n");
        return 2;
    }
    const std::string name = argv[1];
    write_file("a.c", A_SOURCE);
    write_file("b.c", B_SOURCE);
    program_name = "tov";
    diagnostic_engine_init(global_diagnostic_engine, 3);
    // True only for a name that begins with the prefix, since the search may match at position 0
    // alone.
    sarif_output_omit_empty(name.rfind("omitted-", 0) == 0);
    probe_maps maps;
    // A null base name goes with the standard error case. The directory "missing" is not created
    // here, so unless it already exists the log of the "unwritable" case cannot be opened.
    if (name == "stderr")
        diagnostic_output_format_init(global_diagnostic_engine, nullptr, 3);
    else
        diagnostic_output_format_init(global_diagnostic_engine, name == "unwritable" ? "missing/out" : "out", 4);
    cases.at(name)(maps);
    // Finishing comes before the maps are released, because the log may still need them to turn
    // locations into files and lines.
    diagnostic_engine_finish(global_diagnostic_engine);
    linemap_release(&maps.set);
    linemap_free_storage(&maps.set);
    return 0;
}
