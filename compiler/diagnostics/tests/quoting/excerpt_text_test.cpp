// How quoted lines print their characters: tabs, escapes, NUL and carriage
// returns, trailing blanks.
#include "quoting_fixture.h"

// The tab fills columns 1 to 8, so x, byte 2, stands in column 9. With the margin space, both rows
// begin with 9 blanks.
TEST_F(quoting, tab_before_the_caret_is_expanded_in_both_rows)
{
    source("\tx = 1;\n");
    EXPECT_EQ(quote(at(1, 2)), "         x = 1;\n         ^\n");
}

TEST_F(quoting, trailing_blanks_are_cut)
{
    source("x;  \t\r\n");
    EXPECT_EQ(quote(at(1, 1)), " x;\n ^\n");
    // The helper counts what remains: spaces, tabs and carriage returns go alike, and a line of
    // blanks alone keeps 0 bytes.
    EXPECT_EQ(get_line_bytes_without_trailing_whitespace("ab \t\r", 5), 2);
    EXPECT_EQ(get_line_bytes_without_trailing_whitespace("   ", 3), 0);
}

TEST_F(quoting, nul_inside_a_line_prints_as_a_space)
{
    // The length is passed because a string built from a bare literal would stop at the NUL.
    source(std::string("a\0bc;\n", 6));
    EXPECT_EQ(quote(at(1, 4)), " a bc;\n    ^\n");
}

// caret_byte is the 1-based byte of '=' in line. caret_display counts the blanks before the caret,
// margin included: 1 + 8 = 9 after <c3><a9>, 1 + 9 = 10 after <U+1F600>.
struct escape_case {
    const char* name;
    escape_format format;
    const char* line;
    int caret_byte;
    const char* shown;
    int caret_display;
};

class escaping : public quoting, public ::testing::WithParamInterface<escape_case> {};

TEST_P(escaping, escapes_and_their_widths)
{
    const escape_case& c = GetParam();
    source(std::string(c.line) + "\n");
    engine->escape_format = c.format;
    // Built here rather than through quote(location_t), because the escape flag has to be on the
    // location before it is quoted.
    annotated_location where(&maps, at(1, c.caret_byte));
    where.escape_source = true;
    EXPECT_EQ(quote(where), std::string(" ") + c.shown + "\n" + std::string(size_t(c.caret_display), ' ') + "^\n");
}

INSTANTIATE_TEST_SUITE_P(
    formats, escaping,
    ::testing::Values(
        // U+00E9 is two bytes: 8 columns either way.
        escape_case{"e_acute_as_bytes", ESCAPE_AS_BYTES, "\xc3\xa9=x", 3, "<c3><a9>=x", 9},
        escape_case{"e_acute_as_unicode", ESCAPE_AS_UNICODE, "\xc3\xa9=x", 3, "<U+00E9>=x", 9},
        // U+1F600: a five-digit escape of 9 columns, or four bytes.
        escape_case{"emoji_as_unicode", ESCAPE_AS_UNICODE, "\xf0\x9f\x98\x80=x", 5, "<U+1F600>=x", 10},
        escape_case{"emoji_as_bytes", ESCAPE_AS_BYTES, "\xf0\x9f\x98\x80=x", 5, "<f0><9f><98><80>=x", 17},
        // An invalid byte is a byte escape of 4 columns in both formats.
        escape_case{"invalid_as_unicode", ESCAPE_AS_UNICODE, "\xff=x", 2, "<ff>=x", 5},
        escape_case{"invalid_as_bytes", ESCAPE_AS_BYTES, "\xff=x", 2, "<ff>=x", 5},
        // Control characters are escaped too.
        escape_case{"control_as_unicode", ESCAPE_AS_UNICODE, "\x01=x", 2, "<U+0001>=x", 9},
        escape_case{"control_as_bytes", ESCAPE_AS_BYTES, "\x01=x", 2, "<01>=x", 5}),
    [](const ::testing::TestParamInfo<escape_case>& info) { return info.param.name; });

TEST_F(quoting, without_escaping_wide_characters_keep_their_width)
{
    // Three bytes but two columns: '=' is byte 4, and the caret follows 1 + 2 blanks.
    source("\xe4\xb8\xad=x\n");
    EXPECT_EQ(quote(at(1, 4)), " \xe4\xb8\xad=x\n   ^\n");
}

TEST_F(quoting, wide_character_straddling_the_left_offset_leaves_a_space)
{
    const std::string wide = "\xe4\xb8\xad";
    std::string line;
    for (int i = 0; i < 30; i++)
        line += wide;
    // The 30 wide characters take 90 bytes and 60 columns, so X is byte 91 in column 61. Minus the
    // offset of 31, the caret gets 30 blanks. Characters 17 to 30 stay whole, hence 14 below.
    source(line + "X" + std::string(9, 'b') + "\n");
    engine->max_source_width = 40;
    // The offset of 31 columns cuts the 16th wide character in half.
    std::string shown;
    for (int i = 0; i < 14; i++)
        shown += wide;
    EXPECT_EQ(quote(at(1, 91)), "  " + shown + "X" + std::string(9, 'b') + "\n" + std::string(30, ' ') + "^\n");
}

TEST_F(quoting, rows_begin_with_the_printer_prefix)
{
    source("int x;\n");
    engine->show_line_numbers = true;
    engine->printer->wrapping.rule = PREFIX_EVERY_LINE;
    pp_replace_prefix(engine->printer, strdup("P:"));
    annotated_location where(&maps, at(1, 5));
    where.add_insertion_before(at(1, 1), "#include <a.h>\n");
    EXPECT_EQ(quote_as(where, DIAG_ERROR), "P:+ |+#include <a.h>\nP:1 | int x;\nP:  |     ^\n");
}
