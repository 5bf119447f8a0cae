// Locations of bytes inside string literals, with a stand-in interpreter
// that maps each byte between the quotes to its own column.

#include <gtest/gtest.h>

#include <string>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/substring_locations.h"
#include "source_files_fixture.h"

namespace {

// Reset by the fixture's SetUp, so each of its tests counts from zero.
int hook_calls = 0;

bool counting_hook(cpp_engine*, cpp_diagnostic_level, cpp_warning_reason, annotated_location*, const char*, va_list*)
{
    hook_calls++;
    return true;
}

// Plain literals without escapes: the opening quote is skipped, each byte is
// one column, and the last token's closing quote stands for the NUL.
bool plain_literal_ranges(cpp_engine* reader, const string_piece* strings, string_location_reader* readers,
                          size_t count, substring_ranges* out, cpp_token_kind)
{
    // Reports on purpose: if the caller did not silence the engine while interpreting,
    // counting_hook would raise hook_calls and the test would notice.
    reader->on_diagnostic(reader, CPP_LEVEL_WARNING, CPP_WARN_NONE, nullptr, "hidden", nullptr);
    for (size_t i = 0; i < count; i++) {
        // A token needs both quotes and no prefix; the length test also keeps the subtraction
        // below from going negative.
        if (strings[i].length < 2 || strings[i].text[0] != '"')
            return false;
        // For "ab", of length 4, this call consumes the opening quote and the run covers 4 - 2 = 2
        // bytes. If the token is last, one more call yields the closing quote.
        readers[i].next();
        out->add_run(int(strings[i].length) - 2, readers[i]);
        if (i + 1 == count)
            out->add(readers[i].next());
    }
    return true;
}

// Sets up an engine and one source line holding two adjacent literals. The interpreter hook is a
// global, so TearDown clears it again, and the converters opened in SetUp are closed there too.
class substring_locations : public source_files {
protected:
    void SetUp() override
    {
        source_files::SetUp();
        reader = cpp_engine{};
        reader.on_diagnostic = counting_hook;
        // Any other value makes the lookup stop with "track_macro_expansion != 2" before it
        // reaches the literal.
        reader.options.track_expansion = 2;
        reader.options.char_precision = 8;
        reader.options.wchar_precision = 32;
        // The precisions are filled in first, so the converters are opened with the character
        // widths already known.
        cpp_open_converters(&reader);
        cpp_interpret_string_ranges = plain_literal_ranges;
        hook_calls = 0;
        path = file("s.c", "f(\"ab\" \"cd\");\n");
        map_file(path, 2);
        first = location_make(at(1, 3), at(1, 3), at(1, 6));
        second = location_make(at(1, 8), at(1, 8), at(1, 11));
    }
    void TearDown() override
    {
        cpp_close_converters(&reader);
        cpp_interpret_string_ranges = nullptr;
        source_files::TearDown();
    }

    // Returns the caret's column for a byte index, or -1 when the lookup gives a reason; a null
    // reason means success.
    int column_within(string_concat_table* table, location_t literal, int caret, int start, int end,
                      const char** reason = nullptr)
    {
        location_t out = 0;
        const char* why = get_location_within_string(&reader, table, literal, CPP_STRING, caret, start, end, &out);
        if (reason)
            *reason = why;
        if (why)
            return -1;
        return expand_location_1(out, false, ASPECT_CARET).column;
    }

    // Returns null when the ranges could be read, otherwise the text saying why not.
    const char* reason_for(string_concat_table* table, location_t literal, cpp_token_kind kind = CPP_STRING)
    {
        substring_ranges ranges;
        return get_substring_ranges_for_loc(&reader, table, literal, kind, &ranges);
    }

    cpp_engine reader{};
    const char* path = nullptr;
    location_t first = 0;
    location_t second = 0;
};

TEST_F(substring_locations, bytes_of_a_concatenated_literal)
{
    // The pair is recorded under its first token only, so looking it up by the second finds
    // nothing.
    string_concat_table table;
    const location_t tokens[] = {first, second};
    record_string_concatenation(&table, 2, tokens);
    int count = 0;
    location_t* recorded = nullptr;
    ASSERT_TRUE(get_string_concatenation(&table, first, &count, &recorded));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(recorded[1], second);
    EXPECT_FALSE(get_string_concatenation(&table, second, &count, &recorded));

    EXPECT_EQ(column_within(&table, first, 0, 0, 0), 4);
    EXPECT_EQ(column_within(&table, first, 2, 2, 2), 9);   // the c of the second token
    EXPECT_EQ(column_within(&table, first, 4, 4, 4), 11);  // the NUL: the closing quote
    location_t out = 0;
    // Indices 0 to 3 are a, b, c and d, so the range runs from column 4 to column 10 and crosses
    // the gap between the tokens.
    ASSERT_EQ(get_location_within_string(&reader, &table, first, CPP_STRING, 1, 0, 3, &out), nullptr);
    const location_pair range = linemap_location_range(&maps, out);
    EXPECT_EQ(range.start, at(1, 4));
    EXPECT_EQ(range.finish, at(1, 10));
    // The interpreter's reports were silenced, and the hook is back.
    EXPECT_EQ(hook_calls, 0);
    EXPECT_EQ(reader.on_diagnostic, counting_hook);

    // Without the table the literal is its first token alone.
    EXPECT_EQ(column_within(nullptr, first, 2, 2, 2), 6);
    const char* reason = nullptr;
    // Alone, "ab" has indices 0 to 2, with 2 being the closing quote at column 6, so 3 is the
    // first index out of range. Caret, start and end are each tried on their own.
    EXPECT_EQ(column_within(nullptr, first, 3, 0, 0, &reason), -1);
    EXPECT_STREQ(reason, "caret_idx out of range");
    column_within(nullptr, first, 0, 3, 0, &reason);
    EXPECT_STREQ(reason, "start_idx out of range");
    column_within(nullptr, first, 0, 0, -1, &reason);
    EXPECT_STREQ(reason, "end_idx out of range");
}

TEST_F(substring_locations, reasons_for_unreadable_literals)
{
    // Each location breaks one requirement while the engine options stay valid, so the reason can
    // be traced to the location alone.
    EXPECT_STREQ(reason_for(nullptr, UNKNOWN_LOCATION), "unknown location");
    EXPECT_STREQ(reason_for(nullptr, location_make(at(1, 3), at(1, 3), at(2, 1))),
                 "range endpoints are on different lines");
    EXPECT_STREQ(reason_for(nullptr, location_make(at(1, 6), at(1, 6), at(1, 3))), "range endpoints are reversed");
    // The line has 13 columns, so an end at column 40 lies beyond it.
    EXPECT_STREQ(reason_for(nullptr, location_make(at(1, 3), at(1, 3), at(1, 40))), "line is not wide enough");
    EXPECT_STREQ(reason_for(nullptr, location_make(at(2, 1), at(2, 1), at(2, 2))), "unable to read source line");
    EXPECT_STREQ(reason_for(nullptr, location_make(at(1, 0), at(1, 0), at(1, 2))), "zero start column");
    EXPECT_STREQ(reason_for(nullptr, first, CPP_WSTRING), "execution character set != source character set");
    cpp_interpret_string_ranges = nullptr;
    EXPECT_STREQ(reason_for(nullptr, first), "cpp_interpret_string_1 failed");

    reader.options.track_expansion = 1;
    EXPECT_STREQ(reason_for(nullptr, first), "track_macro_expansion != 2");
    // Restored so that the next check gets past the expansion setting and reaches the line
    // directive test.
    reader.options.track_expansion = 2;
    // Set last because this test does not clear it again, and it would mask the reasons checked
    // above.
    maps.seen_line_directive = true;
    EXPECT_STREQ(reason_for(nullptr, first), "seen line directive");
}

TEST_F(substring_locations, literals_spelled_in_a_macro)
{
    // Both ends of the literal are tokens of this macro map, though each is spelled at an ordinary
    // place in the file.
    const macro_line_map* macro = linemap_add_macro_map(&maps, nullptr, at(1, 1), 2);
    const location_t token = linemap_record_macro_token(macro, 0, at(1, 3), at(1, 3));
    const location_t other = linemap_record_macro_token(macro, 1, at(1, 8), at(1, 8));
    EXPECT_STREQ(reason_for(nullptr, location_make(token, token, other)), "macro expansion");
}

TEST_F(substring_locations, concatenation_records_and_keys)
{
    string_concat_table table;
    const location_t reserved[] = {BUILTINS_LOCATION, first};
    record_string_concatenation(&table, 2, reserved);  // not stored: the key would clash
    int count = 0;
    location_t* locations = nullptr;
    EXPECT_FALSE(get_string_concatenation(&table, BUILTINS_LOCATION, &count, &locations));
    // The key is the plain position without the range, so a literal is found however far its range
    // extends.
    EXPECT_EQ(string_concat_key(first), at(1, 3));
    // Three tokens against two below: the differing counts show which record is held afterwards.
    const location_t three[] = {first, second, second};
    record_string_concatenation(&table, 3, three);
    const location_t two[] = {first, second};
    record_string_concatenation(&table, 2, two);  // replaces the earlier record
    ASSERT_TRUE(get_string_concatenation(&table, first, &count, &locations));
    EXPECT_EQ(count, 2);
    // Recording takes at least two tokens, and lookup needs both output pointers; breaking either
    // rule ends the process with the function's name in the message.
    EXPECT_DEATH(record_string_concatenation(&table, 1, two), "record_string_concatenation");
    EXPECT_DEATH(get_string_concatenation(&table, first, nullptr, &locations), "get_string_concatenation");
}

TEST(substring_ranges, grow_past_their_first_capacity)
{
    substring_ranges ranges;
    for (location_t i = 0; i < 20; i++)
        ranges.add({i, i + 1});
    EXPECT_EQ(ranges.count(), 20);
    EXPECT_EQ(ranges[19].finish, 20u);
    // An early entry is read back as well as the last one, to show that growing keeps what was
    // stored before.
    EXPECT_EQ(ranges[7].start, 7u);
}

}  // namespace
