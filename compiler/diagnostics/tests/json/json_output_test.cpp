// The JSON diagnostic output: keys and nesting of the written array.

#include <cstring>

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_metadata.h"
#include "diagnostics/diagnostic_path.h"
#include "diagnostics/json_output.h"
#include "diagnostics/json_value.h"
#include "diagnostics/location_expansion.h"
#include "output_fixture.h"
#include "diagnostics/range_labeler.h"

namespace {

// A source that cannot be read, so columns do not depend on any file.
const char UNREAD_FILE[] = "/nonexistent/a.c";

// Option 0 stands for no option: the null result leaves the "option" key out. Otherwise the text
// is built from the number, so 2 gives -Wopt2.
char* option_name(diagnostic_engine*, int option, diagnostic_kind, diagnostic_kind)
{
    return option > 0 ? diagnostic_format_string("-Wopt%d", option) : nullptr;
}

// Follows the same rule as option_name, for the "option_url" key.
char* option_url(diagnostic_engine*, int option)
{
    return option > 0 ? diagnostic_format_string("https://docs/opt%d", option) : nullptr;
}

class json_output : public output_engine {
protected:
    // Starts JSON output to the file base "out" of the private directory.
    void start_file()
    {
        // The base name is kept in the fixture because the tests need it again after finish to
        // find the written file.
        base = path("out");
        diagnostic_output_format_init(engine, base.c_str(), 2);
    }
    // The file is complete only after finish, so this is called after it. strict_json sees the
    // text before it is compared.
    std::string written() const { return strict_json(read_file(base + ".tov.json")); }
    std::string base;
};

// Builds the expected object for a location that is a single point. The source cannot be read, so
// no tab or wide character can make the three columns differ.
std::string caret(int line, int column)
{
    const std::string c = std::to_string(column);
    return std::string("{\"caret\": {\"file\": \"") + UNREAD_FILE + "\", \"line\": " + std::to_string(line) +
           ", \"display-column\": " + c + ", \"byte-column\": " + c + ", \"column\": " + c + "}}";
}

TEST_F(json_output, run_without_diagnostics_writes_empty_array)
{
    // No diagnostics still means a valid document, an empty array, and the text printer's output
    // stays empty.
    start_file();
    finish();
    EXPECT_EQ(written(), "[]\n");
    EXPECT_EQ(output(), "");
}

// A program with nothing to report writes nothing while this lives.
struct omitting_empty_output {
    // The switch takes no engine, so it outlives the fixture's one. The destructor turns it off
    // again, or later tests would lose their empty arrays.
    omitting_empty_output() { json_output_omit_empty(true); }
    ~omitting_empty_output() { json_output_omit_empty(false); }
};

TEST_F(json_output, omitted_empty_output_makes_no_file)
{
    // Declared first so that it still lives when finish decides whether to write.
    omitting_empty_output omitting;
    start_file();
    finish();
    EXPECT_FALSE(std::ifstream(base + ".tov.json").good());
}

TEST_F(json_output, omitted_empty_output_still_writes_a_report)
{
    omitting_empty_output omitting;
    diagnostic_output_format_init(engine, nullptr, 1);
    // A single report is enough to make the array non-empty, so it is written despite the switch.
    warning_at(location_t(0), 0, "kept");
    testing::internal::CaptureStderr();
    finish();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"kept\""), std::string::npos);
}

TEST_F(json_output, omitted_empty_output_on_standard_error)
{
    omitting_empty_output omitting;
    diagnostic_output_format_init(engine, nullptr, 1);
    // Even the two brackets and the newline must be absent here.
    testing::internal::CaptureStderr();
    finish();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(json_output, error_with_two_notes_of_its_group)
{
    map_file(UNREAD_FILE, 5);
    start_file();
    {
        // The first diagnostic of the group becomes an array element and the notes after it become
        // its children. The scope closes before the warning, which therefore starts an element of
        // its own.
        diagnostic_group_scope group;
        error_at(at(3, 5), "bad %qs", "x");
        inform(at(1, 2), "first note");
        inform(at(2, 1), "second note");
    }
    // Location 0 stands for no position and gives an empty "locations" list.
    warning_at(location_t(0), 0, "later");
    finish();
    EXPECT_EQ(written(), "[{\"kind\": \"error\", \"message\": \"bad 'x'\", \"children\": ["
                         "{\"kind\": \"note\", \"message\": \"first note\", \"locations\": [" +
                             caret(1, 2) +
                             "], \"escape-source\": false}, "
                             "{\"kind\": \"note\", \"message\": \"second note\", \"locations\": [" +
                             caret(2, 1) + "], \"escape-source\": false}], \"column-origin\": 1, \"locations\": [" +
                             caret(3, 5) +
                             "], \"escape-source\": false}, "
                             "{\"kind\": \"warning\", \"message\": \"later\", \"children\": [], "
                             "\"column-origin\": 1, \"locations\": [], \"escape-source\": false}]\n");
    EXPECT_EQ(output(), "");
}

TEST_F(json_output, options_ranges_fixits_and_metadata)
{
    map_file(UNREAD_FILE, 5);
    // The hooks must be set before the warnings, because names and links are asked for as each one
    // is written.
    engine->option_name_hook = option_name;
    engine->option_url_hook = option_url;
    start_file();
    // The caret is column 4 in a range from 3 to 6, so "start" and "finish" are written beside it;
    // a range of one point has only a caret. The extra range at location 0 leaves no entry. The
    // replacement covers columns 1 to 2, and its "next" is 3, one past the end.
    annotated_location where(&maps, location_make(at(2, 4), at(2, 3), at(2, 6)));
    where.add_secondary_range(at(4, 1), DISPLAY_RANGE_ONLY);
    where.add_secondary_range(0, DISPLAY_RANGE_ONLY);
    where.add_replacement(location_pair{at(4, 1), at(4, 2)}, "new\"");
    where.escape_source = true;
    metadata_record metadata;
    metadata.cwe = 476;
    warning_meta(&where, metadata, 2, "careful");
    // Metadata without a CWE still writes an empty "metadata" object, and option 0 leaves out both
    // option keys although the hooks are set.
    metadata_record no_cwe;
    annotated_location plain(&maps, at(5, 1));
    warning_meta(&plain, no_cwe, 0, "plain");
    finish();
    // The shared start of each position object, up to the line number.
    const std::string loc = std::string("{\"file\": \"") + UNREAD_FILE + "\", \"line\": ";
    EXPECT_EQ(written(), "[{\"kind\": \"warning\", \"message\": \"careful\", \"option\": \"-Wopt2\", "
                         "\"option_url\": \"https://docs/opt2\", \"children\": [], \"column-origin\": 1, "
                         "\"locations\": [{\"caret\": " +
                             loc +
                             "2, \"display-column\": 4, \"byte-column\": 4, \"column\": 4}, "
                             "\"start\": " +
                             loc +
                             "2, \"display-column\": 3, \"byte-column\": 3, \"column\": 3}, "
                             "\"finish\": " +
                             loc + "2, \"display-column\": 6, \"byte-column\": 6, \"column\": 6}}, " + caret(4, 1) +
                             "], "
                             "\"fixits\": [{\"start\": " +
                             loc + "4, \"display-column\": 1, \"byte-column\": 1, \"column\": 1}, \"next\": " + loc +
                             "4, \"display-column\": 3, \"byte-column\": 3, \"column\": 3}, \"string\": \"new\\\"\"}], "
                             "\"metadata\": {\"cwe\": 476}, \"escape-source\": true}, "
                             "{\"kind\": \"warning\", \"message\": \"plain\", \"children\": [], "
                             "\"column-origin\": 1, \"locations\": [" +
                             caret(5, 1) +
                             "], "
                             "\"metadata\": {}, \"escape-source\": false}]\n");
}

// Stands in for a real path writer: the number of events is enough to show that the hook got the
// right path. The value is allocated for the caller.
json_value* path_summary(diagnostic_engine*, const diagnostic_event_path* path)
{
    return new json_integer(path->event_count());
}

TEST_F(json_output, path_only_through_the_engine_hook)
{
    map_file(UNREAD_FILE, 2);
    start_file();
    basic_event_path path(engine->printer);
    path.add_event(at(1, 1), nullptr, 0, "first");
    // Both diagnostics carry the same path. The first comes before the hook is set and has no
    // "path" key; the second gets the hook's value, 1 for the one event.
    annotated_location without_hook(&maps, at(1, 1));
    without_hook.path = &path;
    error_at(&without_hook, "unhooked");
    engine->json_path_hook = path_summary;
    annotated_location with_hook(&maps, at(2, 1));
    with_hook.path = &path;
    error_at(&with_hook, "hooked");
    finish();
    EXPECT_EQ(written(), "[{\"kind\": \"error\", \"message\": \"unhooked\", \"children\": [], "
                         "\"column-origin\": 1, \"locations\": [" +
                             caret(1, 1) +
                             "], "
                             "\"escape-source\": false}, "
                             "{\"kind\": \"error\", \"message\": \"hooked\", \"children\": [], "
                             "\"column-origin\": 1, \"locations\": [" +
                             caret(2, 1) +
                             "], \"path\": 1, "
                             "\"escape-source\": false}]\n");
}

TEST_F(json_output, labelled_ranges_carry_their_text)
{
    map_file(UNREAD_FILE, 2);
    start_file();
    // The location keeps a pointer to the labeler, so the labeler has to live until the error is
    // reported.
    const fixed_text_labeler label("this one");
    annotated_location where(&maps, at(1, 3), &label);
    where.add_secondary_range(at(2, 1), DISPLAY_RANGE_ONLY);
    error_at(&where, "labelled");
    finish();
    // The label belongs inside the range object, so the closing brace of the plain caret text is
    // cut off and written again after it. The second range has no labeler and no "label" key.
    EXPECT_EQ(written(), "[{\"kind\": \"error\", \"message\": \"labelled\", \"children\": [], "
                         "\"column-origin\": 1, \"locations\": [" +
                             caret(1, 3).substr(0, caret(1, 3).size() - 1) + ", \"label\": \"this one\"}, " +
                             caret(2, 1) + "], \"escape-source\": false}]\n");
}

TEST_F(json_output, columns_follow_origin_unit_and_tabs)
{
    // This file can be read, so its tab counts. The x is byte 2 and, after a tab to column 8,
    // display column 9. With an origin of 0 these become 1 and 8, and "column" follows the chosen
    // unit, bytes, giving 1.
    const std::string file = path("t.c");
    write_file("t.c", "\tx = 1;\n");
    map_file(file.c_str(), 1);
    engine->column_origin = 0;
    engine->column_unit = COLUMN_UNIT_BYTE;
    start_file();
    error_at(at(1, 2), "tabbed");
    finish();
    EXPECT_EQ(written(), "[{\"kind\": \"error\", \"message\": \"tabbed\", \"children\": [], "
                         "\"column-origin\": 0, \"locations\": [{\"caret\": {\"file\": \"" +
                             file +
                             "\", \"line\": 1, \"display-column\": 8, \"byte-column\": 1, \"column\": 1}}], "
                             "\"escape-source\": false}]\n");
}

TEST_F(json_output, location_without_file_has_no_file_key)
{
    // Location 0 expands to no file, so the "file" key is left out instead of being written as
    // null, and the columns come out as -1.
    json_object* object = json_from_expanded_location(engine, 0);
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    object->dump(stream);
    // The memory stream's buffer and size are dependable only once it is closed or flushed. The
    // buffer then belongs to the test, which frees it below.
    std::fclose(stream);
    EXPECT_EQ(std::string(buffer, size), "{\"line\": 0, \"display-column\": -1, \"byte-column\": -1, \"column\": -1}");
    std::free(buffer);
    delete object;
}

TEST_F(json_output, standard_error_form_writes_one_line_at_the_end)
{
    diagnostic_output_format_init(engine, nullptr, 1);
    // Two captures separate the moments: nothing may appear when the error is reported, and the
    // whole array appears at finish.
    testing::internal::CaptureStderr();
    error_at(location_t(0), "oops");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    finish();
    EXPECT_EQ(strict_json(testing::internal::GetCapturedStderr()),
              "[{\"kind\": \"error\", \"message\": \"oops\", \"children\": [], "
              "\"column-origin\": 1, \"locations\": [], \"escape-source\": false}]\n");
    EXPECT_EQ(output(), "");
}

TEST_F(json_output, fatal_error_writes_the_array_before_exiting)
{
    // The fatal error exits by itself, so finish is never reached and the array must be written on
    // the way out. The statement runs in a child process, which is why the output format is set up
    // inside it.
    EXPECT_EXIT(
        {
            diagnostic_output_format_init(engine, nullptr, 1);
            fatal_error(location_t(0), "no input files");
        },
        testing::ExitedWithCode(1), "^\\[\\{\"kind\": \"fatal error\", \"message\": \"no input files\".*\\}\\]\n$");
}

TEST_F(json_output, bytes_that_are_not_utf8_become_replacement_characters)
{
    // Each invalid byte becomes its own U+FFFD, ef bf bd: the two bytes in the message give two of
    // them, and the one in the file name gives one.
    const char file[] = "/nonexistent/\xff.c";
    map_file(file, 1);
    start_file();
    error_at(at(1, 1), "option -W%s", "\xff\xfe");
    finish();
    EXPECT_EQ(written(), "[{\"kind\": \"error\", \"message\": \"option -W\xef\xbf\xbd\xef\xbf\xbd\", "
                         "\"children\": [], \"column-origin\": 1, "
                         "\"locations\": [{\"caret\": {\"file\": \"/nonexistent/\xef\xbf\xbd.c\", \"line\": 1, "
                         "\"display-column\": 1, \"byte-column\": 1, \"column\": 1}}], "
                         "\"escape-source\": false}]\n");
}

// Does nothing; it only provides a non-null hook whose removal can be seen.
void ignore_path(diagnostic_engine*, const diagnostic_event_path*) {}

TEST_F(json_output, machine_formats_turn_off_text_decorations)
{
    // Odd formats write to standard error and even ones to a file; 1 and 2 are JSON, 3 and 4
    // SARIF.
    for (int format = 1; format <= 4; format++) {
        SCOPED_TRACE(format);
        // Set again in every round, since otherwise the checks after the format is chosen would
        // prove nothing.
        engine->show_cwe = engine->show_rules = engine->show_option_name = true;
        engine->printer->show_color = true;
        engine->print_path_hook = ignore_path;
        diagnostic_output_format_init(engine, path("out").c_str(), format);
        EXPECT_FALSE(engine->show_cwe || engine->show_rules || engine->show_option_name);
        EXPECT_FALSE(engine->printer->show_color);
        EXPECT_EQ(engine->print_path_hook, nullptr);
        // Capturing starts before finish because that is when the odd formats write.
        testing::internal::CaptureStderr();
        finish();
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(written.empty(), format % 2 == 0) << written;
        const std::string file = path(format <= 2 ? "out.tov.json" : "out.sarif");
        EXPECT_EQ(exists(file), format % 2 == 0);
        // Only the syntax matters here, so the returned text is dropped.
        strict_json(format % 2 == 0 ? read_file(file) : written);
        // Each format needs a fresh engine, so the old stream is closed and its buffer freed
        // before start opens new ones. The last round does this too, which leaves the fixture in a
        // started state.
        std::fclose(stream);
        std::free(buffer);
        buffer = nullptr;
        start(3);
    }
}

TEST_F(json_output, unwritable_directory_is_reported_and_nothing_is_written)
{
    // The directory "missing" is never created, so opening the file fails. Choosing the format and
    // reporting the error come before the capture; the failure is expected only at finish, as
    // plain text on standard error.
    base = path("missing/out");
    diagnostic_output_format_init(engine, base.c_str(), 2);
    error_at(location_t(0), "oops");
    testing::internal::CaptureStderr();
    finish();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error: unable to open '" + base + ".tov.json' for writing: No such file or directory\n");
    EXPECT_FALSE(exists(base + ".tov.json"));
}

}  // namespace
