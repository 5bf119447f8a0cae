// Prefixes, wrapping, quoting of bytes, buffers and the special writers of
// the pretty-printer.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "diagnostics/pretty_printer.h"

namespace {

std::string text_of(pp_context& printer)
{
    std::string text = pp_buffered_text(&printer);
    pp_clear_buffer(&printer);
    return text;
}

// Collects what a writer sends to the printer's stream. The buffer pointer and size are dependable
// only after a flush or close, so they are read after fclose. The buffer must then be freed here,
// and the printer is pointed back at stderr because its stream is gone.
std::string written(pp_context& printer, void (*write)(pp_context*))
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    pp_set_stream(&printer, stream);
    write(&printer);
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    pp_set_stream(&printer, stderr);
    return text;
}

// No rule is set, so this is the default one: the three columns of "p: " become three spaces on
// the second line.
TEST(pretty_printer, prefix_once_indents_later_lines)
{
    pp_context printer(80);
    pp_replace_prefix(&printer, strdup("p: "));
    pp_put_string(&printer, "a\nb");
    EXPECT_EQ(text_of(printer), "p: a\n   b");
}

TEST(pretty_printer, prefix_on_every_line)
{
    pp_context printer(80);
    printer.wrapping.rule = PREFIX_EVERY_LINE;
    pp_replace_prefix(&printer, strdup("p: "));
    pp_put_string(&printer, "a\nb");
    EXPECT_EQ(text_of(printer), "p: a\np: b");
    // The prefix is still set; the rule alone keeps it from being printed.
    printer.wrapping.rule = PREFIX_NEVER;
    pp_put_string(&printer, "c\nd");
    EXPECT_EQ(text_of(printer), "c\nd");
}

// With a prefix on every line, fewer than 32 columns left after the prefix makes the limit grow by
// 32: 40 - 10 = 30, so 40 + 32 = 72. A width of 100 leaves 90 and stays as it is. With PREFIX_ONCE
// the prefix doesn't count, so 40 stays 40.
TEST(pretty_printer, maximum_length_rule)
{
    pp_context printer(40);
    printer.wrapping.rule = PREFIX_EVERY_LINE;
    pp_replace_prefix(&printer, strdup("0123456789"));
    EXPECT_EQ(printer.maximum_length, 72);  // 40 - 10 < 32
    pp_set_wrap_width(&printer, 100);
    EXPECT_EQ(printer.maximum_length, 100);
    printer.wrapping.rule = PREFIX_ONCE;
    pp_set_wrap_width(&printer, 40);
    EXPECT_EQ(printer.maximum_length, 40);
}

// A word moves to the next line when its length reaches the columns left. After "aaaa " 5 of the
// 10 columns are left, so "bbbb" stays but "bbbbb" moves. The blank before the break stays on the
// old line, and a newline in the input starts the count again.
TEST(pretty_printer, wrapping_at_the_cutoff)
{
    struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"aaaa bbbb cccc", "aaaa bbbb \ncccc"},
        {"aaaa bbbbb cccc", "aaaa \nbbbbb \ncccc"},
        {"short", "short"},
        {"x\ny z", "x\ny z"},
    };
    for (const auto& c : cases) {
        // A new printer for each case starts the column count at zero.
        pp_context printer(10);
        pp_put_string(&printer, c.input);
        EXPECT_EQ(text_of(printer), c.expected) << c.input;
    }
}

// "abc" fills the three columns, so the blank would come first on a new line and is dropped, while
// 'd' is kept. The second half shows that a break also comes before a character with no blank in
// front, and that clearing the buffer resets the column: otherwise "xyz" would itself be wrapped.
TEST(pretty_printer, white_space_that_would_start_a_line_is_dropped)
{
    pp_context printer(3);
    const std::string_view abc = "abc";
    const std::string_view xyz = "xyz";
    pp_put_text(&printer, abc.data(), abc.data() + abc.size());
    pp_put_char(&printer, ' ');
    pp_put_char(&printer, 'd');
    EXPECT_EQ(text_of(printer), "abc\nd");
    pp_put_text(&printer, xyz.data(), xyz.data() + xyz.size());
    pp_put_char(&printer, 'w');
    EXPECT_EQ(text_of(printer), "xyz\nw");
}

TEST(pretty_printer, quoted_text_escapes_bytes_that_are_not_text)
{
    // A length of -1 means up to the terminating null. The valid pair c3 a9 is kept, but c3 alone
    // is escaped.
    pp_context printer;
    pp_put_quoted_text(&printer, "a\x01\xc3\xa9", -1);
    EXPECT_EQ(text_of(printer), "a\\x01\xc3\xa9");
    pp_put_quoted_text(&printer, "\xc3", -1);
    EXPECT_EQ(text_of(printer), "\\xc3");
    // The length 4 stops right after the tab, so "here" is not printed.
    pp_put_quoted_text(&printer, "tab\there", 4);
    EXPECT_EQ(text_of(printer), "tab\\x09");
}

TEST(pretty_printer, buffered_text_and_clearing)
{
    pp_context printer;
    EXPECT_EQ(pp_last_char_position(&printer), nullptr);
    pp_put_string(&printer, "ab");
    EXPECT_EQ(*pp_last_char_position(&printer), 'b');
    pp_buffered_text(&printer);
    const char* text = pp_buffered_text(&printer);
    // Two calls leave two nulls after the text. memcmp checks all four bytes, where a string
    // comparison would stop at the first null.
    EXPECT_EQ(std::memcmp(text, "ab\0\0", 4), 0);
    pp_clear_buffer(&printer);
    EXPECT_EQ(pp_last_char_position(&printer), nullptr);
    EXPECT_EQ(pp_line_length(&printer), 0);
}

// A zero second coefficient leaves a plain number; otherwise both are printed in brackets. The
// argument types also vary in width and sign.
TEST(pretty_printer, poly_integers)
{
    pp_context printer;
    pp_put_poly_integer(&printer, uint16_t(5), uint16_t(0));
    pp_put_char(&printer, ' ');
    pp_put_poly_integer(&printer, uint64_t(5), uint64_t(2));
    pp_put_char(&printer, ' ');
    pp_put_poly_integer(&printer, int64_t(-3), int64_t(-1));
    EXPECT_EQ(text_of(printer), "5 [5,2] [-3,-1]");
}

// A link is closed by the same escape sequence with an empty target. The two formats differ in the
// terminator, ESC and a backslash or BEL, and with URL_FORMAT_NONE neither call writes a thing.
TEST(pretty_printer, hyperlinks)
{
    pp_context printer;
    printer.url_format = URL_FORMAT_ST;
    pp_begin_url(&printer, "u");
    pp_finish_url(&printer);
    EXPECT_EQ(text_of(printer), "\33]8;;u\33\\\33]8;;\33\\");
    printer.url_format = URL_FORMAT_BEL;
    pp_begin_url(&printer, "u");
    pp_finish_url(&printer);
    EXPECT_EQ(text_of(printer), "\33]8;;u\a\33]8;;\a");
    printer.url_format = URL_FORMAT_NONE;
    pp_begin_url(&printer, "u");
    pp_finish_url(&printer);
    EXPECT_EQ(text_of(printer), "");
}

TEST(pretty_printer, spaces_indents_and_separators)
{
    pp_context printer;
    // One pending space: the first pp_maybe_put_space writes it and uses it up, so the second adds
    // nothing. The blank after the comma comes from the separator.
    printer.padding = 1;
    pp_maybe_put_space(&printer);
    pp_maybe_put_space(&printer);
    pp_put_separator(&printer, ',');
    pp_newline_with_indent(&printer, 2);
    pp_put_string(&printer, "x");
    EXPECT_EQ(text_of(printer), " , \n  x");
}

TEST(pretty_printer, dot_labels_and_html)
{
    pp_context printer;
    pp_put_string(&printer, "a\"b\\c\n{|} <x>");
    // Quotes and backslashes are escaped, and a newline becomes \l followed by a backslash and a
    // real line break. Braces, bars, angle brackets and blanks are left alone unless the flag is
    // true, as in the next case.
    EXPECT_EQ(written(printer, [](pp_context* p) { pp_write_text_as_dot_label_to_stream(p, false); }),
              "a\\\"b\\\\c\\l\\\n{|} <x>");
    pp_put_string(&printer, "{|} <x>");
    EXPECT_EQ(written(printer, [](pp_context* p) { pp_write_text_as_dot_label_to_stream(p, true); }),
              "\\{\\|\\}\\ \\<x\\>");
    pp_put_string(&printer, "\"a&b<c>\"");
    EXPECT_EQ(written(printer, pp_write_html_escaped_to_stream), "&quot;a&amp;b&lt;c&gt;&quot;");
}

TEST(pretty_printer, flush_respects_the_flag)
{
    pp_context printer;
    pp_put_string(&printer, "kept");
    pp_set_flush(&printer, false);
    // With the flag off nothing reaches the stream, but the text stays in the buffer, which is why
    // pp_flush_always can still write it to the second stream.
    EXPECT_EQ(written(printer, pp_flush_output), "");
    EXPECT_EQ(written(printer, pp_flush_always), "kept");
}

TEST(pretty_printer, clone_copies_settings)
{
    pp_context printer(50);
    printer.show_color = true;
    printer.url_format = URL_FORMAT_BEL;
    pp_replace_prefix(&printer, strdup("p"));
    pp_context* copy = pp_context_clone(&printer);
    EXPECT_TRUE(copy->show_color);
    EXPECT_EQ(copy->url_format, URL_FORMAT_BEL);
    EXPECT_EQ(copy->wrapping.line_cutoff, 50);
    // The prefix is the one setting here that isn't carried over: the copy starts without one.
    EXPECT_EQ(copy->prefix, nullptr);
    delete copy;
}

// A valid sequence gives its length and code point: for c3 a9, 0x03 shifted left by 6 plus 0x29 is
// 0xe9. A rejected one gives length 0 and a value with all bits set.
TEST(pretty_printer, utf8_decoding)
{
    struct {
        const char* bytes;
        int length;
        unsigned value;
    } cases[] = {
        {"A", 1, 'A'},
        {"\xc3\xa9", 2, 0xe9},
        {"\xe2\x80\x98", 3, 0x2018},
        {"\xf0\x9f\x98\x80", 4, 0x1f600},
        {"\xc0\x80", 0, ~0u},      // overlong
        {"\xe0\x80\x80", 0, ~0u},  // overlong
        {"\xed\xa0\x80", 0, ~0u},  // surrogate
        {"\xc3", 0, ~0u},          // truncated
        {"\x80", 0, ~0u},          // continuation first
        {"\xc3\x41", 0, ~0u},      // bad continuation
    };
    for (const auto& c : cases) {
        // Starting from 0 shows that the all-ones value of a failed decoding was stored by the
        // decoder.
        unsigned value = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes);
        EXPECT_EQ(decode_utf8_char(bytes, std::strlen(c.bytes), &value), c.length) << c.bytes;
        EXPECT_EQ(value, c.value) << c.bytes;
    }
}

}  // namespace
