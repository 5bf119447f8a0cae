// Building, replacing and printing JSON values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "diagnostics/json_value.h"
#include "diagnostics/pretty_printer.h"

namespace {

// Dumps the value into a memory stream and returns the bytes, so the tests can compare output as
// strings.
std::string printed(const json_value& value)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    value.dump(stream);
    // The buffer and its size are only settled once the stream is closed or flushed, so this must
    // come before they are read.
    std::fclose(stream);
    // Built from the size rather than up to the first NUL, so a stray NUL byte in the output would
    // show in a comparison.
    std::string text(buffer, size);
    // open_memstream allocates the buffer with malloc and leaves it to the caller.
    std::free(buffer);
    return text;
}

TEST(json_value, object_keeps_first_insertion_order_and_replaces_in_place)
{
    json_object object;
    object.set_integer("b", 1);
    object.set_string("a", "x");
    // The second "b" changes the value where the key first stood: "b" still prints before "a", and
    // the count stays 2.
    object.set_integer("b", 2);
    EXPECT_EQ(printed(object), "{\"b\": 2, \"a\": \"x\"}");
    EXPECT_EQ(object.member_count(), 2u);
    ASSERT_NE(object.get("b"), nullptr);
    EXPECT_EQ(object.get("b")->kind(), JSON_INTEGER);
    EXPECT_EQ(object.get("c"), nullptr);
}

TEST(json_value, many_keys_survive_table_growth)
{
    json_object object;
    std::string expected = "{";
    for (int i = 0; i < 100; i++) {
        // A hundred distinct keys, k0 to k99, must print in the order they were added and still be
        // found by name afterwards.
        const std::string key = "k" + std::to_string(i);
        object.set_integer(key.c_str(), i);
        expected += (i ? ", \"" : "\"") + key + "\": " + std::to_string(i);
    }
    expected += "}";
    EXPECT_EQ(printed(object), expected);
    EXPECT_EQ(static_cast<json_integer*>(object.get("k77"))->value, 77);
}

TEST(json_value, scalars_and_containers_print_compactly)
{
    struct sample {
        json_value* value;
        const char* text;
    };
    json_array nested;
    nested.append(new json_integer(-3));
    nested.append(new json_object);
    nested.append(new json_array);
    const sample samples[] = {
        {new json_object, "{}"},
        {new json_array, "[]"},
        {new json_float(0.5), "0.5"},
        {new json_float(1e20), "1e+20"},
        {new json_integer(-42), "-42"},
        {new json_literal(true), "true"},
        {new json_literal(false), "false"},
        {new json_literal(JSON_NULL), "null"},
    };
    for (const sample& s : samples) {
        EXPECT_EQ(printed(*s.value), s.text);
        // The samples are plain pointers, so each is deleted here once it has been compared.
        delete s.value;
    }
    EXPECT_EQ(printed(nested), "[-3, {}, []]");
}

TEST(json_value, strings_escape_quotes_backslashes_and_control_bytes)
{
    EXPECT_EQ(printed(json_string("a\tb\"c\\d\n\r\b\f")), "\"a\\tb\\\"c\\\\d\\n\\r\\b\\f\"");
    EXPECT_EQ(printed(json_string("\x01\x1f\x7f")), "\"\\u0001\\u001f\x7f\"");
    EXPECT_EQ(printed(json_string("caf\xc3\xa9")), "\"caf\xc3\xa9\"");
    // The explicit length carries the NUL into the string; without it the text would end after
    // "x".
    const json_string with_nul("x\0y", 3);
    EXPECT_EQ(with_nul.length(), 3u);
    EXPECT_EQ(printed(with_nul), "\"x\\u0000y\"");
    // The length may also cut a literal short: two of the three bytes are kept.
    EXPECT_EQ(printed(json_string("abc", 2)), "\"ab\"");
}

// Each rejected byte gives one replacement character, not each broken sequence: the three bytes of
// the surrogate print as three, and a good byte after a bad one is kept.
TEST(json_value, bytes_that_are_not_utf8_print_as_replacement_characters)
{
    struct sample {
        const char* bytes;
        const char* text;  // between the quotes
    };
#define U_FFFD "\xEF\xBF\xBD"
    const sample samples[] = {
        {"\xff\xfe", U_FFFD U_FFFD},
        {"a\xe2\x82", "a" U_FFFD U_FFFD},                              // cut short at the end
        {"\xe2\x82x\"", U_FFFD U_FFFD "x\\\""},                        // cut short, then ASCII
        {"\xed\xa0\x80", U_FFFD U_FFFD U_FFFD},                        // a surrogate
        {"\xc0\xaf", U_FFFD U_FFFD},                                   // overlong
        {"\xf4\x90\x80\x80", U_FFFD U_FFFD U_FFFD U_FFFD},             // above U+10FFFF
        {"\xf8\x88\x80\x80\x80", U_FFFD U_FFFD U_FFFD U_FFFD U_FFFD},  // five bytes
        {"\xf0\x9f\x98\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf",               // valid: kept
         "\xf0\x9f\x98\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
    };
#undef U_FFFD
    for (const sample& s : samples) {
        // Names the sample in a failure message, since the loop runs one assertion for all of
        // them.
        SCOPED_TRACE(s.bytes);
        EXPECT_EQ(printed(json_string(s.bytes)), std::string("\"") + s.text + "\"");
    }
}

TEST(json_value, keys_are_escaped_as_strings_are)
{
    json_object object;
    object.set_integer("plain-key", 1);
    // The key mixes a quote, a backslash, a newline and an invalid byte, so both escaping and
    // replacement must work on keys.
    object.set_integer("a\"b\\\n\xff", 2);
    EXPECT_EQ(printed(object), "{\"plain-key\": 1, \"a\\\"b\\\\\\n\xef\xbf\xbd\": 2}");
}

TEST(json_value, floats_that_json_cannot_hold_print_as_null)
{
    // HUGE_VAL is infinity where doubles are IEEE, and JSON has no spelling for it or for NaN.
    EXPECT_EQ(printed(json_float(HUGE_VAL)), "null");
    EXPECT_EQ(printed(json_float(-HUGE_VAL)), "null");
    EXPECT_EQ(printed(json_float(std::nan(""))), "null");
}

TEST(json_value, prints_through_a_pretty_printer_without_wrapping)
{
    pp_context printer(10);
    // The cutoff is set after construction, and the expected text has no line break although the
    // string offers spaces to break at.
    printer.wrapping.line_cutoff = 0;
    json_array array;
    array.append(new json_string("a long string that would wrap"));
    array.print(&printer);
    EXPECT_STREQ(pp_buffered_text(&printer), "[\"a long string that would wrap\"]");
}

using json_value_death = ::testing::Test;

// Each EXPECT_DEATH runs its statement in a child process, so the shared object and array stay
// untouched here. The second argument is a pattern to be found in what the child wrote on standard
// error.
TEST(json_value_death, null_arguments_are_internal_errors)
{
    json_object object;
    json_array array;
    EXPECT_DEATH(object.set(nullptr, new json_integer(1)), "set");
    EXPECT_DEATH(object.set("k", nullptr), "set");
    EXPECT_DEATH(object.get(nullptr), "get");
    EXPECT_DEATH(array.append(nullptr), "append");
    // The cast gives the null a pointer type, so that overload resolution picks the constructor
    // taking a C string.
    EXPECT_DEATH(json_string(static_cast<const char*>(nullptr)), "string");
    EXPECT_DEATH(json_literal(JSON_OBJECT).print(nullptr), "print");
}

}  // namespace
