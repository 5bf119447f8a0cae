// Prefixes, counts, reclassification on the way and the suffixes of one
// reported diagnostic.

#include <climits>
#include <cstring>

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_metadata.h"
#include "engine_fixture.h"

namespace {

using engine_report = captured_engine;

// Location 0 belongs to no file, so the program name takes the place of the locus. Each kind has
// its own counter.
TEST_F(engine_report, location_zero_prints_program_name_and_kind)
{
    error_at(location_t(0), "bad %qs value", "x");
    warning_at(location_t(0), 0, "careful");
    inform(location_t(0), "look here");
    sorry_at_location(0, "not yet");
    EXPECT_EQ(output(), "tov: error: bad 'x' value\n"
                        "tov: warning: careful\n"
                        "tov: note: look here\n"
                        "tov: sorry, unimplemented: not yet\n");
    EXPECT_EQ(engine->kind_counts[DIAG_ERROR], 1);
    EXPECT_EQ(engine->kind_counts[DIAG_WARNING], 1);
    EXPECT_EQ(engine->kind_counts[DIAG_NOTE], 1);
    EXPECT_EQ(engine->kind_counts[DIAG_SORRY], 1);
    EXPECT_TRUE(any_errors_reported());
}

TEST_F(engine_report, file_line_and_column_follow_show_column)
{
    map_file("a.c", 5);
    error_at(at(3, 5), "first");
    engine->show_column = true;
    error_at(at(3, 5), "second");
    // Columns are stored from 1 and shifted to the origin when printed, so column 5 becomes 4. The
    // built-in location has neither line nor column to show.
    engine->column_origin = 0;
    error_at(at(3, 5), "third");
    error_at(BUILTINS_LOCATION, "builtin");
    EXPECT_EQ(output(), "a.c:3: error: first\n"
                        "a.c:3:5: error: second\n"
                        "a.c:3:4: error: third\n"
                        "<built-in>: error: builtin\n");
}

// Both kinds are settled as warning or error by the engine's flags at the time of the call, and
// are counted under the result: p2 and e1 as errors, p1 and e2 as warnings. A pedwarn turned into
// an error does not count as a DIAG_WERROR.
TEST_F(engine_report, pedwarn_and_permerror_kinds)
{
    EXPECT_TRUE(pedwarn(location_t(0), 0, "p1"));
    engine->pedwarns_are_errors = true;
    EXPECT_TRUE(pedwarn(location_t(0), 0, "p2"));
    engine->permissive_option = 2;
    EXPECT_TRUE(permerror(location_t(0), "e1"));
    engine->permerrors_are_warnings = true;
    EXPECT_TRUE(permerror(location_t(0), "e2"));
    EXPECT_EQ(output(), "tov: warning: p1\n"
                        "tov: error: p2\n"
                        "tov: error: e1\n"
                        "tov: warning: e2\n");
    EXPECT_EQ(engine->kind_counts[DIAG_ERROR], 2);
    EXPECT_EQ(engine->kind_counts[DIAG_WARNING], 2);
    EXPECT_EQ(engine->kind_counts[DIAG_WERROR], 0);
}

TEST_F(engine_report, warnings_as_errors_are_counted_apart_and_summarised)
{
    engine->warnings_are_errors = true;
    EXPECT_TRUE(warning_at(location_t(0), 0, "w"));
    EXPECT_EQ(engine->kind_counts[DIAG_WERROR], 1);
    EXPECT_EQ(engine->kind_counts[DIAG_ERROR], 0);
    // The summary is written when the engine is finished. The fixture owns the stream, so output
    // still works afterwards.
    diagnostic_engine_finish(engine);
    EXPECT_EQ(output(), "tov: error: w\ntov: all warnings being treated as errors\n");
}

TEST_F(engine_report, single_warning_made_error_says_some)
{
    // Only option 1 is raised to an error and warnings_are_errors stays off. That is why the
    // summary says "some" and not "all".
    diagnostic_classify_option(engine, 1, DIAG_ERROR, 0);
    EXPECT_TRUE(warning_at(location_t(0), 1, "w"));
    EXPECT_TRUE(warning_at(location_t(0), 2, "other"));
    EXPECT_EQ(engine->kind_counts[DIAG_WERROR], 1);
    diagnostic_engine_finish(engine);
    EXPECT_EQ(output(), "tov: error: w\ntov: warning: other\ntov: some warnings being treated as errors\n");
}

TEST_F(engine_report, suppressed_notes_and_warnings_count_nothing)
{
    engine->suppress_notes = true;
    inform(location_t(0), "n");
    engine->suppress_warnings = true;
    // The return value tells whether the diagnostic was printed, so callers can skip notes that
    // would follow a suppressed one.
    EXPECT_FALSE(warning_at(location_t(0), 0, "w"));
    EXPECT_FALSE(pedwarn(location_t(0), 0, "p"));
    EXPECT_EQ(output(), "");
    EXPECT_EQ(engine->kind_counts[DIAG_NOTE], 0);
    EXPECT_EQ(engine->kind_counts[DIAG_WARNING], 0);
}

TEST_F(engine_report, system_header_warnings_are_dropped)
{
    new_maps();
    // The 1 marks the file as a system header. That silences warnings and pedwarns but not errors,
    // until warn_in_system_headers is set.
    linemap_add_ordinary_map(&maps, LC_ENTER, 1, "sys.h", 1);
    const location_t where = linemap_begin_line(&maps, 1, 40);
    EXPECT_FALSE(warning_at(where, 0, "w"));
    EXPECT_FALSE(pedwarn(where, 0, "p"));
    error_at(where, "errors stay");
    engine->warn_in_system_headers = true;
    EXPECT_TRUE(warning_at(where, 0, "now shown"));
    EXPECT_EQ(output(), "sys.h:1: error: errors stay\nsys.h:1: warning: now shown\n");
}

TEST_F(engine_report, plural_forms_without_catalogue)
{
    // The count is passed twice: the first selects the singular or plural format, the last is the
    // argument that the format prints.
    EXPECT_TRUE(warning_n(location_t(0), 0, 1, "%lu thing", "%lu things", 1ul));
    EXPECT_TRUE(warning_n(location_t(0), 0, 2, "%lu thing", "%lu things", 2ul));
    error_plural(0, 3, "one %d", "many %d", 3);
    EXPECT_EQ(output(), "tov: warning: 1 thing\ntov: warning: 2 things\ntov: error: many 3\n");
}

char* option_name(diagnostic_engine*, int option, diagnostic_kind, diagnostic_kind)
{
    char text[32];
    std::snprintf(text, sizeof text, "-Wopt%d", option);
    // The local array ends with the call, so the hook must return a heap copy.
    return strdup(text);
}

char* option_url(diagnostic_engine*, int option)
{
    char text[32];
    std::snprintf(text, sizeof text, "u%d", option);
    return strdup(text);
}

TEST_F(engine_report, option_name_suffix_and_missing_hooks)
{
    engine->show_option_name = true;
    // With no hook to supply a name, the suffix is left out altogether, brackets included.
    EXPECT_TRUE(warning_at(location_t(0), 2, "no hooks"));
    engine->option_name_hook = option_name;
    EXPECT_TRUE(warning_at(location_t(0), 2, "named"));
    engine->option_url_hook = option_url;
    // This format ends each link escape with ESC and a backslash. The link opens with the URL,
    // encloses the option name inside the brackets, and closes with an empty URL.
    engine->printer->url_format = URL_FORMAT_ST;
    EXPECT_TRUE(warning_at(location_t(0), 1, "linked"));
    EXPECT_EQ(output(), "tov: warning: no hooks\n"
                        "tov: warning: named [-Wopt2]\n"
                        "tov: warning: linked [\33]8;;u1\33\\-Wopt1\33]8;;\33\\]\n");
}

TEST_F(engine_report, permerror_shows_the_permissive_option)
{
    engine->show_option_name = true;
    engine->option_name_hook = option_name;
    // permerror takes no option argument; the suffix comes from permissive_option, whether the
    // result is an error or a warning.
    engine->permissive_option = 2;
    EXPECT_TRUE(permerror(location_t(0), "as error"));
    engine->permerrors_are_warnings = true;
    EXPECT_TRUE(permerror(location_t(0), "as warning"));
    EXPECT_EQ(output(), "tov: error: as error [-Wopt2]\ntov: warning: as warning [-Wopt2]\n");
    EXPECT_EQ(engine->kind_counts[DIAG_ERROR], 1);
    EXPECT_EQ(engine->kind_counts[DIAG_WARNING], 1);
}

TEST_F(engine_report, cwe_and_rule_suffixes)
{
    engine->show_cwe = true;
    engine->show_rules = true;
    metadata_record metadata;
    metadata.cwe = 476;
    basic_metadata_rule with_url("R1", "https://r1");
    basic_metadata_rule without_url("R2", nullptr);
    // A rule without a name gives nothing to show, so it is skipped even though it has a URL.
    basic_metadata_rule empty(nullptr, "x");
    metadata.add_rule(with_url);
    metadata.add_rule(without_url);
    metadata.add_rule(empty);
    annotated_location where(nullptr, 0);
    EXPECT_TRUE(warning_meta(&where, metadata, 0, "m"));
    // With links on, the CWE number leads to its public definition page. R2 has no URL and stays
    // plain text between its brackets. The suffixes keep their order: the CWE first, then the
    // rules as they were added.
    engine->printer->url_format = URL_FORMAT_BEL;
    EXPECT_TRUE(warning_meta(&where, metadata, 0, "m"));
    EXPECT_EQ(output(), "tov: warning: m [CWE-476] [R1] [R2]\n"
                        "tov: warning: m [\33]8;;https://cwe.mitre.org/data/definitions/476.html\aCWE-476"
                        "\33]8;;\a] [\33]8;;https://r1\aR1\33]8;;\a] [R2]\n");
}

TEST_F(engine_report, colours_of_prefix_and_locus)
{
    engine->printer->show_color = true;
    map_file("a.c", 2);
    error_at(at(2, 1), "e");
    inform(location_t(0), "n");
    // Locus and kind are coloured separately, each with its own reset, so the message itself stays
    // in the default colour. The locus is bold, an error red and a note cyan.
    EXPECT_EQ(output(), "\33[01m\33[Ka.c:2:\33[m\33[K \33[01;31m\33[Kerror: \33[m\33[Ke\n"
                        "\33[01m\33[Ktov:\33[m\33[K \33[01;36m\33[Knote: \33[m\33[Kn\n");
}

TEST_F(engine_report, add_note_bypasses_counting)
{
    // This prints with the note prefix but leaves the counter alone.
    diagnostic_add_note(engine, 0, "extra %d", 5);
    EXPECT_EQ(output(), "tov: note: extra 5\n");
    EXPECT_EQ(engine->kind_counts[DIAG_NOTE], 0);
}

int group_ends = 0;
void count_group_end(diagnostic_engine*) { group_ends++; }

TEST_F(engine_report, groups_end_once_per_top_level_diagnostic)
{
    group_ends = 0;
    engine->end_group_hook = count_group_end;
    {
        // The scope holds the group open over both diagnostics, so the hook runs once, when the
        // scope closes. A diagnostic outside any scope forms a group of its own.
        diagnostic_group_scope group;
        error_at(location_t(0), "e");
        inform(location_t(0), "n");
    }
    EXPECT_EQ(group_ends, 1);
    warning_at(location_t(0), 0, "w");
    EXPECT_EQ(group_ends, 2);
    engine->suppress_warnings = true;
    // A suppressed warning prints nothing, so no group ends and the count stays at 2.
    warning_at(location_t(0), 0, "w");
    EXPECT_EQ(group_ends, 2);
}

TEST_F(engine_report, include_chain_is_printed_once_per_header)
{
    new_maps();
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, "a.c", 1);
    linemap_begin_line(&maps, 1, 40);
    linemap_begin_line(&maps, 2, 40);
    // Entering a file records the line begun last as the place of inclusion: b.h is included from
    // a.c:2 and, further down, c.h from b.h:1.
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, "b.h", 1);
    const location_t in_b = linemap_begin_line(&maps, 1, 40);
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, "c.h", 1);
    const location_t in_c = linemap_begin_line(&maps, 1, 40);
    error_at(in_c, "deep");
    // The same header again needs no chain. The later error in b.h gets none either, as the line
    // that included it was already listed in the first chain.
    error_at(in_c, "again");
    error_at(in_b, "middle");
    EXPECT_EQ(output(), "In file included from b.h:1,\n"
                        "                 from a.c:2:\n"
                        "c.h:1: error: deep\n"
                        "c.h:1: error: again\n"
                        "b.h:1: error: middle\n");
}

TEST_F(engine_report, source_width_and_caret_width_are_clamped)
{
    // Zero or a negative width means no limit, stored as INT_MAX. A positive width is stored less
    // one, so 81 gives 80.
    diagnostic_set_max_source_width(engine, 0);
    EXPECT_EQ(engine->max_source_width, INT_MAX);
    diagnostic_set_max_source_width(engine, 81);
    EXPECT_EQ(engine->max_source_width, 80);
    diagnostic_set_max_source_width(engine, INT_MIN);
    EXPECT_EQ(engine->max_source_width, INT_MAX);
    // The caret line may reach one column past the text, so 10 gives 11. INT_MAX must not
    // overflow, a negative width counts as 0 and gives 1, and the stored limit caps the result: 5
    // is stored as 4, and 101 is cut to that.
    EXPECT_EQ(diagnostic_caret_line_width(engine, 10), 11);
    EXPECT_EQ(diagnostic_caret_line_width(engine, INT_MAX), INT_MAX);
    EXPECT_EQ(diagnostic_caret_line_width(engine, -5), 1);
    diagnostic_set_max_source_width(engine, 5);
    EXPECT_EQ(diagnostic_caret_line_width(engine, 100), 4);
}

TEST_F(engine_report, terminal_width_from_columns)
{
    setenv("COLUMNS", "123", 1);
    EXPECT_EQ(query_terminal_width(), 123);
    // A value that is not positive is ignored and the width comes from elsewhere. The result
    // depends on where the test runs, so only its sign is checked.
    setenv("COLUMNS", "-4", 1);
    EXPECT_GT(query_terminal_width(), 0);
    unsetenv("COLUMNS");
}

TEST_F(engine_report, fnotice_is_silent_for_machine_output_on_stderr)
{
    // Format 1 sends machine-readable output to stderr, where a plain notice would corrupt it.
    // Format 2 leaves stderr free for notices.
    diagnostic_output_format_init(engine, nullptr, 1);
    testing::internal::CaptureStderr();
    fnotice(stderr, "hidden\n");
    diagnostic_output_format_init(engine, nullptr, 2);
    fnotice(stderr, "shown\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown\n");
    // The active format is global and outlives the test, so it is set back to 0.
    diagnostic_output_format_init(engine, nullptr, 0);
}

TEST_F(engine_report, small_helpers)
{
    // Zero still takes one digit, a case that counting by repeated division easily misses.
    EXPECT_EQ(num_digits(0), 1);
    EXPECT_EQ(num_digits(9), 1);
    EXPECT_EQ(num_digits(10), 2);
    EXPECT_EQ(num_digits(INT_MAX), 10);
    char* url = cwe_definition_url(79);
    EXPECT_STREQ(url, "https://cwe.mitre.org/data/definitions/79.html");
    // The URL, like the prefix below, is allocated for the caller, who must free it.
    std::free(url);
    char* prefix = diagnostic_file_prefix(engine, "f.c");
    EXPECT_STREQ(prefix, "f.c: ");
    std::free(prefix);
    EXPECT_STREQ(diagnostic_kind_color_name(DIAG_PATH), "path");
    // A pedwarn becomes a warning or an error before it is printed, so it has no colour of its
    // own.
    EXPECT_EQ(diagnostic_kind_color_name(DIAG_PEDWARN), nullptr);
}

// Tab and newline become letter escapes, while other unprintable bytes become three octal digits.
// Bytes are escaped one by one, so the two bytes of one UTF-8 character give \303\251.
TEST_F(engine_report, escaped_strings)
{
    struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"plain", "\"plain\""},
        {"t\tn\n", "\"t\\tn\\n\""},
        {"q\"b\\", "\"q\\\"b\\\\\""},
        {"\x01\xc3\xa9", "\"\\001\\303\\251\""},
    };
    for (const auto& c : cases) {
        print_escaped_string(engine->printer, c.input);
        EXPECT_STREQ(pp_buffered_text(engine->printer), c.expected) << c.input;
        // Nothing was flushed, so the text must be cleared or the next case would find it in front
        // of its own.
        pp_clear_buffer(engine->printer);
    }
}

}  // namespace

namespace {

class extra_output : public captured_engine {
protected:
    // The base class would start the engine here, too early: the environment variable is read
    // during initialisation. The tests start it themselves once the variable is set.
    void SetUp() override {}
    void start_with(const char* value)
    {
        setenv("TOV_EXTRA_DIAGNOSTIC_OUTPUT", value, 1);
        start(3);
        // Removed at once, so engines started by later tests do not see it.
        unsetenv("TOV_EXTRA_DIAGNOSTIC_OUTPUT");
        map_file("x.c", 3);
    }
    void report_with_fixit()
    {
        annotated_location where(&maps, at(2, 4));
        where.add_replacement({at(2, 4), at(2, 6)}, "new\t\"");
        // The replaced range covers columns 4 to 6 inclusive. The machine-readable form has an
        // exclusive end, hence 2:4-2:7, and it escapes the tab and the quote in the new text.
        error_at(&where, "replace");
    }
};

TEST_F(extra_output, unknown_value_prints_nothing_extra)
{
    start_with("fixits-v3");
    // A value that is not recognised leaves the extra output off without a complaint.
    EXPECT_EQ(engine->extra_output, EXTRA_OUTPUT_NONE);
    report_with_fixit();
    EXPECT_EQ(output(), "x.c:2: error: replace\n");
}

TEST_F(extra_output, parseable_fixits_in_both_units)
{
    for (const char* value : {"fixits-v1", "fixits-v2"}) {
        start_with(value);
        report_with_fixit();
        EXPECT_EQ(output(), "x.c:2: error: replace\nfix-it:\"x.c\":{2:4-2:7}:\"new\\t\\\"\"\n") << value;
        // Each round needs a new engine and an empty stream, because the variable takes effect
        // only at start and output accumulates.
        TearDown();
    }
}

int output_initializations = 0;
void count_initialization(diagnostic_engine*, const char* base, int format)
{
    // Adding the format number instead of 1 lets the final sum show which format was initialised
    // as well as how often.
    output_initializations += format;
    EXPECT_STREQ(base, "out");
}

TEST_F(extra_output, output_formats_use_registered_initializers)
{
    start(0);
    diagnostic_output_initializers[3] = count_initialization;
    diagnostic_output_format_init(engine, "out", 3);
    // No initializer is registered for format 4, so nothing is called and the sum stays at 3, yet
    // the format still becomes the active one.
    diagnostic_output_format_init(engine, "out", 4);
    EXPECT_EQ(output_initializations, 3);
    EXPECT_EQ(active_output_format, 4);
    // The format and the table are global, so both are restored for the tests that follow.
    diagnostic_output_format_init(engine, "out", 0);
    diagnostic_output_initializers[3] = nullptr;
}

}  // namespace
