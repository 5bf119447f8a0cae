// Expansion, the made locations, the text between two locations and the
// dumps of the line maps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "diagnostics/display_width.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/source_file_cache.h"
#include "source_files_fixture.h"

namespace {

using location_operations = source_files;

// Checks how locations expand, how they carry ranges and discriminators, and how they turn back
// into source text or dumps. Apart from the reserved values, tests set up line maps first, with
// map_file or new_maps, and then make locations in them. This helper frees the text that
// source_text_between allocated and shows a null result as "<null>", so that a refusal cannot be
// taken for empty text.
std::string between(location_t from, location_t to)
{
    char* text = source_text_between(from, to);
    if (!text)
        return "<null>";
    std::string result = text;
    std::free(text);
    return result;
}

TEST_F(location_operations, reserved_locations_expand_without_maps)
{
    expanded_location builtin = expand_location_1(BUILTINS_LOCATION, false, ASPECT_CARET);
    EXPECT_STREQ(builtin.file, "<built-in>");
    EXPECT_EQ(builtin.line, 0);
    EXPECT_EQ(expand_location_1(UNKNOWN_LOCATION, true, ASPECT_CARET).file, nullptr);
    EXPECT_TRUE(location_is_builtin(BUILTINS_LOCATION));
    EXPECT_FALSE(location_is_builtin(UNKNOWN_LOCATION));
    // Nothing is mapped in this test: the caret comes back unchanged and the start and finish are
    // dropped.
    EXPECT_EQ(location_make(7, 8, 9), 7u);
    EXPECT_EQ(location_discriminator(5), 0u);
}

TEST_F(location_operations, ranges_and_discriminators)
{
    map_file("a.c", 3);
    const location_t made = location_make(at(2, 4), at(2, 2), at(2, 9));
    // Expansion gives the caret, column 4, and not the start of the range; the two ends come back
    // through linemap_location_range.
    EXPECT_EQ(expand_location_1(made, false, ASPECT_CARET).column, 4);
    const location_pair range = linemap_location_range(&maps, made);
    EXPECT_EQ(range.start, at(2, 2));
    EXPECT_EQ(range.finish, at(2, 9));
    const location_t ranged = location_make_from_range(at(3, 1), {at(3, 1), at(3, 5)});
    EXPECT_EQ(linemap_location_range(&maps, ranged).finish, at(3, 5));

    // Adding a discriminator yields another location. Its range, line and column must match those
    // of made, which itself stays without one.
    const location_t with = location_add_discriminator(made, 6);
    EXPECT_TRUE(location_has_discriminator(with));
    EXPECT_EQ(location_discriminator(with), 6u);
    EXPECT_EQ(linemap_location_range(&maps, with).start, at(2, 2));
    EXPECT_EQ(linemap_location_range(&maps, with).finish, at(2, 9));
    EXPECT_EQ(expand_location_1(with, false, ASPECT_CARET).line, 2);
    EXPECT_EQ(expand_location_1(with, false, ASPECT_CARET).column, 4);
    EXPECT_FALSE(location_has_discriminator(made));
    // The unknown location cannot carry a discriminator and is returned as it is.
    EXPECT_EQ(location_add_discriminator(UNKNOWN_LOCATION, 3), UNKNOWN_LOCATION);
    EXPECT_FALSE(location_is_builtin(made));
    // A location that does not come from a macro is its own answer.
    EXPECT_EQ(location_outside_system_macro(made), made);
}

TEST_F(location_operations, display_column_of_an_expanded_location)
{
    const char* path = file("t.c", "\t\xE6\x97\xA5x\n");
    map_file(path, 1);
    const column_policy policy = {4, 1, unicode_display_width};
    // Byte 5 is the x, after the tab and a three-byte character: 4 + 2 + 1 = 7.
    EXPECT_EQ(location_display_column(expand_location_1(at(1, 5), false, ASPECT_CARET), policy), 7);
    expanded_location no_file = {};
    no_file.column = 5;
    // With no file there is no line to measure, so the byte column is passed through.
    EXPECT_EQ(location_display_column(no_file, policy), 5);
}

TEST_F(location_operations, text_between_two_locations)
{
    const char* path = file("s.c", "int f(int a,\n\n   \t int b)\n  { return; }\nshort\n");
    map_file(path, 5);
    // Both ends belong to the text: columns 5 to 11 give seven characters.
    EXPECT_EQ(between(at(1, 5), at(1, 11)), "f(int a");
    // Lines are joined by one space. The blank second line adds nothing, and the spaces and tab
    // that lead the third line are dropped.
    EXPECT_EQ(between(at(1, 7), at(3, 10)), "int a, int b");
    EXPECT_EQ(between(at(3, 6), at(4, 3)), "int b) {");
    // Reversed, zero columns, past the end of the line.
    EXPECT_EQ(between(at(1, 9), at(1, 5)), "<null>");
    EXPECT_EQ(between(at(3, 1), at(1, 5)), "<null>");
    EXPECT_EQ(between(at(1, 0), at(1, 5)), "<null>");
    EXPECT_EQ(between(at(5, 1), at(5, 9)), "<null>");
    EXPECT_EQ(between(at(4, 3), at(5, 9)), "<null>");
    EXPECT_EQ(between(UNKNOWN_LOCATION, at(1, 2)), "<null>");
}

TEST_F(location_operations, text_between_locations_of_different_files)
{
    const char* first = file("one.c", "abc\n");
    const char* second = file("two.c", "def\n");
    new_maps();
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, first, 1);
    linemap_begin_line(&maps, 1, 100);
    const location_t in_first = linemap_column_location(&maps, 2);
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, second, 1);
    linemap_begin_line(&maps, 1, 100);
    const location_t in_second = linemap_column_location(&maps, 2);
    EXPECT_EQ(between(in_first, in_second), "<null>");
    // Equal ends are a valid range of one character.
    EXPECT_EQ(between(in_second, in_second), "e");
}

TEST_F(location_operations, statistics_print_sizes_with_units)
{
    new_maps();
    // Ordinary maps of 24 bytes: 834 of them use 20016 bytes, printed as 19k.
    ASSERT_EQ(sizeof(ordinary_line_map), 24u);
    for (int i = 0; i < 834; i++)
        linemap_add_ordinary_map(&maps, LC_RENAME, 0, "m.c", 1);
    testing::internal::CaptureStderr();
    dump_linemap_statistics();
    const std::string printed = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match at the very start alone, so this also proves that nothing is
    // printed before the text.
    EXPECT_EQ(printed.rfind("Number of expanded macros:                         0\n"
                            "\nLine Table allocations during the compilation process\n"
                            "Number of ordinary maps used:          834 \n"
                            "Ordinary map used size:                 19k\n",
                            0),
              0u)
        << printed;
    EXPECT_NE(printed.find("unoptimized_ranges:                      0 \n\n"), std::string::npos);
}

TEST_F(location_operations, dump_lists_maps_lines_and_column_digits)
{
    const char* path = file("d.c", "ab\nc\n");
    new_maps();
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, path, 1);
    linemap_begin_line(&maps, 1, 3);
    linemap_column_location(&maps, 2);
    const location_t second_line = linemap_begin_line(&maps, 2, 3);
    linemap_column_location(&maps, 1);
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    dump_location_info(stream);
    // The buffer and size of a memory stream are settled by closing or flushing it, so the close
    // must come before the string is built. The buffer then belongs to the caller.
    std::fclose(stream);
    const std::string dump(buffer, size);
    std::free(buffer);

    EXPECT_EQ(dump.rfind("RESERVED LOCATIONS\n  location_t interval: 0 <= loc < 2\n\nORDINARY MAP: 0\n", 0), 0u)
        << dump;
    const std::string p = path;
    EXPECT_NE(dump.find("  file: " + p + "\n  starting at line: 1\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  reason: 0 (LC_ENTER)\n  included from location: 0\n"), std::string::npos);
    // The location is right-aligned to five characters, so a two-digit map_start gets three spaces
    // before it. The source line follows the second bar.
    const std::string first =
        p + ":  1|loc:" + std::string(5 - std::to_string(maps.ordinary_maps[0].map_start).size(), ' ') +
        std::to_string(maps.ordinary_maps[0].map_start) + "|ab\n";
    EXPECT_NE(dump.find(first), std::string::npos) << dump;
    EXPECT_NE(dump.find(std::to_string(second_line) + "|c\n"), std::string::npos) << dump;
    // The last two intervals meet at 2147483648, which is 2^31: locations with the top bit set are
    // ad-hoc ones.
    EXPECT_NE(dump.find("\nMAX_LOCATION_T\n  location_t interval: 2147483647 <= loc < 2147483648\n"
                        "\nAD-HOC LOCATIONS\n  location_t interval: 2147483648 <= loc < 4294967295\n\n"),
              std::string::npos);
}

}  // namespace
