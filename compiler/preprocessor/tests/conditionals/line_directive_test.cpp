// "#line" and line markers: numbers, file names, flags and their errors.

#include "directives/directive_fixture.h"

namespace {

using line_directive = directive_fixture;

struct number_case {
    const char* digits;
    bool ok;
    std::uint32_t value;
    bool wrapped;
};

class line_numbers : public ::testing::TestWithParam<number_case> {};

TEST_P(line_numbers, parse)
{
    const number_case& c = GetParam();
    const line_number number =
        parse_line_number(reinterpret_cast<const unsigned char*>(c.digits), std::strlen(c.digits));
    EXPECT_EQ(number.ok, c.ok);
    // The value and wrapped columns of a rejected number carry no meaning, so they are not
    // compared.
    if (c.ok) {
        EXPECT_EQ(number.value, c.value);
        EXPECT_EQ(number.wrapped, c.wrapped);
    }
}

// Values are kept modulo 2^32: 99999999999 less 23 times 4294967296 leaves 1215752191, with
// wrapped set. A separator has to stand between two digits, which rules out 1''0, 10' and '1.
INSTANTIATE_TEST_SUITE_P(conditionals, line_numbers,
                         ::testing::Values(number_case{"42", true, 42, false}, number_case{"1'000", true, 1000, false},
                                           number_case{"4294967295", true, 4294967295u, false},
                                           number_case{"4294967296", true, 0, true},
                                           number_case{"99999999999", true, 1215752191u, true},
                                           number_case{"1''0", false, 0, false}, number_case{"10'", false, 0, false},
                                           number_case{"'1", false, 0, false}, number_case{"0x10", false, 0, false}));

const ordinary_line_map* newest_map(line_map_set* maps) { return linemap_last_ordinary_map(maps); }

TEST_F(line_directive, line_renames_and_renumbers)
{
    open("#line 100 \"foo.c\"\nx\n");
    read_all();
    const ordinary_line_map* map = newest_map(&maps);
    EXPECT_STREQ(map->file, "foo.c");
    EXPECT_EQ(map->first_line, 100u);
    EXPECT_EQ(map->reason, LC_RENAME_VERBATIM);
    EXPECT_TRUE(maps.seen_line_directive);
    EXPECT_TRUE(reports().empty());
}

TEST_F(line_directive, named_files_belong_to_the_line_maps)
{
    open("#line 10 \"foo.c\"\na\n# 20 \"bar.c\"\nb\n#line 30 \"foo.c\"\nc\n# 40 \"foo.c\" 9\n");
    read_all();
    // One copy of each name, kept by the maps, which free them when
    // released.
    const char* kept = linemap_keep_file_name(&maps, "foo.c", 5);
    const char* bar = linemap_keep_file_name(&maps, "bar.c", 5);
    std::vector<const char*> files;
    for (std::uint32_t i = 0; i < maps.ordinary_used; ++i)
        files.push_back(maps.ordinary_maps[i].file);
    // Pointers are compared here, not text, so equal entries prove one shared copy per name. The
    // first map precedes the four directives and is left out; the last marker still adds a map
    // despite its flag 9.
    EXPECT_EQ(std::vector<const char*>(files.begin() + 1, files.end()),
              (std::vector<const char*>{kept, bar, kept, kept}));
}

TEST_F(line_directive, line_number_from_a_macro_keeps_the_file)
{
    // N is expanded before the number is read. No name follows it, so the new map keeps the main
    // file's.
    open("#define N 7\n#line N\n");
    read_all();
    EXPECT_EQ(newest_map(&maps)->first_line, 7u);
    EXPECT_EQ(std::string(newest_map(&maps)->file), path("main.c"));
}

TEST_F(line_directive, digit_separators_in_line_numbers)
{
    // The language is chosen when the engine is created, so this has to come before the file is
    // opened.
    make_engine(LANG_VAM_C2X);
    open("#line 1'000\n");
    read_all();
    EXPECT_EQ(newest_map(&maps)->first_line, 1000u);
}

struct line_error_case {
    const char* text;
    unsigned char pedantic;
    const char* message;
};

class line_errors : public directive_fixture, public ::testing::WithParamInterface<line_error_case> {};

TEST_P(line_errors, are_reported)
{
    engine->options.pedantic = GetParam().pedantic;
    run(GetParam().text);
    EXPECT_EQ(messages(), std::vector<std::string>{GetParam().message});
}

// Marker flags have to rise, so 1 after 3 is refused. Flag 2 returns to an including file, and as
// no file was entered before it, the a.h marker is ignored.
INSTANTIATE_TEST_SUITE_P(
    conditionals, line_errors,
    ::testing::Values(line_error_case{"#line\n", 0, "unexpected end of file after #line"},
                      line_error_case{"#line x\n", 0, "\"x\" after #line is not a positive integer"},
                      line_error_case{"#line 5 x\n", 0, "\"x\" is not a valid filename"},
                      line_error_case{"#line 0\n", 1, "line number out of range"},
                      line_error_case{"#line 4294967296\n", 0, "line number out of range"},
                      line_error_case{"# 5x \"a\"\n", 0, "\"5x\" after # is not a positive integer"},
                      line_error_case{"# 5 a\n", 0, "\"a\" is not a valid filename"},
                      line_error_case{"# 1 \"x\" 4\n", 0, "invalid flag \"4\" in line directive"},
                      line_error_case{"# 1 \"x\" 3 1\n", 0, "invalid flag \"1\" in line directive"},
                      line_error_case{"# 5 \"a.h\" 2\n", 0,
                                      "file \"a.h\" linemarker ignored due to incorrect nesting"}));

TEST_F(line_directive, marker_flags_set_the_system_level)
{
    // Flag 1 enters x.h, 3 marks a system header and 4 adds extern "C" treatment, which together
    // give level 2. The buffer must carry the same level as the map.
    open("# 1 \"x.h\" 1 3 4\n");
    read_all();
    const ordinary_line_map* map = newest_map(&maps);
    EXPECT_STREQ(map->file, "x.h");
    EXPECT_EQ(map->reason, LC_ENTER);
    EXPECT_EQ(map->sysp, 2);
    EXPECT_EQ(internals()->buffer->sysp, 2);
    EXPECT_TRUE(reports().empty());
}

TEST_F(line_directive, marker_leaving_to_the_includer)
{
    open("# 1 \"x.h\" 1\n# 9 \"\" 2\n");
    read_all();
    const ordinary_line_map* map = newest_map(&maps);
    EXPECT_EQ(map->reason, LC_LEAVE);
    EXPECT_EQ(std::string(map->file), path("main.c"));
    EXPECT_EQ(map->first_line, 9u);
    EXPECT_TRUE(reports().empty());
}

}  // namespace
