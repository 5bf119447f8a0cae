// Handing out locations: maps, lines, columns, encoding limits, macro maps
// and the dumps.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/line_map.h"
#include "cpp_services/cpp_services.h"

namespace {

// Drives a line_map_set through its life: entering and leaving files, beginning lines, asking for
// columns and adding macro maps, then checks the numbers handed out. Ordinary locations grow
// upwards from 2 and macro locations grow downwards from 0x7fffffff, so several tests put the set
// near a limit by writing its fields directly. Later calls depend on the state left by earlier
// ones, above all highest_location, highest_line and column_hint. The dump tests write to a
// temporary stream and read it back as a string.
std::string captured(FILE* stream);

// Gives a test its own set without making it the process-wide one, so the tests work through &set
// and the maps it returns.
class line_maps : public ::testing::Test {
protected:
    void SetUp() override
    {
        line_map_set_init(&set, BUILTINS_LOCATION);
        set.allocation_size_hook = linemap_exact_allocation_size;
    }
    // A test that puts its own storage into the set must detach it before this runs, as the arena
    // test does.
    void TearDown() override
    {
        linemap_release(&set);
        linemap_free_storage(&set);
    }

    // Asked for afresh after calls that may add a map, since adding one can move the array or
    // change which map is last.
    const ordinary_line_map* last() { return linemap_last_ordinary_map(&set); }

    line_map_set set;
};

// BUILTINS_LOCATION is 1, so the first map starts at 2. The main file has no includer, hence
// include_point 0.
TEST_F(line_maps, fresh_set_and_first_map)
{
    EXPECT_EQ(set.highest_location, 1u);
    const ordinary_line_map* map = linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->map_start, 2u);
    EXPECT_EQ(map->include_point, 0u);
    EXPECT_EQ(set.depth, 1u);
    EXPECT_EQ(set.ordinary_allocated, 256u);  // twice the first 128 records
}

// There is no file to go back to, so null is the normal result here and the depth still drops to
// 0.
TEST_F(line_maps, leaving_the_main_file_returns_null)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    EXPECT_EQ(linemap_add_ordinary_map(&set, LC_LEAVE, 0, nullptr, 0), nullptr);
    EXPECT_EQ(set.depth, 0u);
}

// An empty name turns into "<stdin>" on LC_ENTER, while LC_RENAME_VERBATIM keeps it empty.
TEST_F(line_maps, empty_names)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "", 1);
    EXPECT_STREQ(last()->file, "<stdin>");
    linemap_add_ordinary_map(&set, LC_RENAME_VERBATIM, 0, "", 5);
    EXPECT_STREQ(last()->file, "");
    EXPECT_EQ(last()->reason, LC_RENAME_VERBATIM);
}

TEST_F(line_maps, include_and_leave)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    linemap_begin_line(&set, 1, 40);
    const location_t line2 = linemap_begin_line(&set, 2, 40);
    const ordinary_line_map* header = linemap_add_ordinary_map(&set, LC_ENTER, 1, "b.h", 1);
    EXPECT_EQ(header->include_point, line2);
    EXPECT_EQ(set.depth, 2u);
    linemap_begin_line(&set, 1, 40);
    const ordinary_line_map* back = linemap_add_ordinary_map(&set, LC_LEAVE, 0, nullptr, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->file, "a.c");
    EXPECT_EQ(back->first_line, 2u);  // the line of the include
    EXPECT_EQ(back->sysp, 0);
    EXPECT_EQ(set.depth, 1u);
    EXPECT_EQ(linemap_includer_map(&set, &set.ordinary_maps[1]), &set.ordinary_maps[0]);
}

TEST_F(line_maps, columns_and_hints)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    // A width of 4097 is too large to track, so the map gets no column bits and column 5000 falls
    // back to the line's own location. Column 10 is small enough to switch tracking on again.
    const location_t line = linemap_begin_line(&set, 1, 4097);
    EXPECT_EQ(last()->column_range_bits, 0);
    EXPECT_EQ(linemap_column_location(&set, 5000), line);
    const location_t column10 = linemap_column_location(&set, 10);
    EXPECT_NE(column10, line);
    EXPECT_EQ(last()->column_range_bits, 7);  // the hint 60 gives 7 bits
    const expanded_location place = linemap_expand_location(&set, last(), column10);
    EXPECT_EQ(place.line, 1);
    EXPECT_EQ(place.column, 10);
}

TEST_F(line_maps, big_line_jumps_start_new_maps)
{
    // Five range bits bring the total to 12, which puts the limit of 1000 between jumps of 83 and
    // 84 lines. With 7 bits, 84 lines would give only 588.
    set.new_line_range_bits = 5;
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    linemap_begin_line(&set, 1, 100);  // 7 column bits + 5 range bits = 12
    EXPECT_EQ(last()->column_range_bits, 12);
    EXPECT_EQ(set.ordinary_used, 1u);
    linemap_begin_line(&set, 84, 100);  // 83 lines on: 996 <= 1000
    EXPECT_EQ(set.ordinary_used, 1u);
    // The jump is counted from the line begun last, 84, and not from the first line of the map.
    linemap_begin_line(&set, 168, 100);  // 84 lines on: 1008 > 1000
    EXPECT_EQ(set.ordinary_used, 2u);
    linemap_begin_line(&set, 178, 100);  // 10 lines on never counts
    EXPECT_EQ(set.ordinary_used, 2u);
    linemap_begin_line(&set, 170, 100);  // backwards
    EXPECT_EQ(set.ordinary_used, 3u);
}

TEST_F(line_maps, exhaustion_pins_the_highest_location)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    // One past the last ordinary location, so the next line has no number left. It gets 0, the set
    // is pinned at 0x6fffffff, and maps added later start at 0.
    set.highest_location = set.highest_line = 0x70000000;
    set.column_hint = 1;
    EXPECT_EQ(linemap_begin_line(&set, 2000000, 10), 0u);
    EXPECT_EQ(set.highest_location, 0x6fffffffu);
    EXPECT_EQ(set.highest_line, 0x6fffffffu);
    EXPECT_EQ(set.column_hint, 1u);
    EXPECT_EQ(linemap_add_ordinary_map(&set, LC_RENAME, 0, "a.c", 9)->map_start, 0u);
}

// Map records from a fixed arena whose unused bytes are not zero, so a read
// past the records in use shows in the results.
unsigned char map_arena[1 << 16];
// Offset of the next free byte. Blocks are not given back; the test sets it to 0 before use.
size_t map_arena_used = 0;

// Hands out a new block on every call, with sizes rounded up to 16: 20 bytes take 32. Running out
// aborts before anything is written to the new block.
void* arena_resize(void* block, size_t size)
{
    void* fresh = map_arena + map_arena_used;
    map_arena_used += (size + 15) & ~size_t(15);
    if (map_arena_used > sizeof map_arena)
        std::abort();
    // The old size is not passed in, so everything from the old block up to the new one is copied,
    // which covers the old block in full.
    if (block)
        std::memmove(fresh, block, size_t(static_cast<unsigned char*>(fresh) - static_cast<unsigned char*>(block)));
    return fresh;
}

// Leaving a file that was entered after the locations ran out: the includer
// is found among the maps made before, even when the new record is the last
// one the array holds.
TEST_F(line_maps, leaving_an_exhausted_include_reads_only_its_maps)
{
    std::memset(map_arena, 0xa5, sizeof map_arena);
    map_arena_used = 0;
    set.resize_hook = arena_resize;
    // The first allocation has room for 256 records with the exact hook. Halving the size leaves
    // 128, a count the test can fill exactly.
    set.allocation_size_hook = [](size_t size) { return size / 2; };  // 128 records
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    // Adds 125 maps to the first one. The header then becomes record 127 and the return to a.c
    // record 128, the last that fits.
    for (uint32_t line = 2; line <= 126; line++)
        linemap_add_ordinary_map(&set, LC_RENAME, 0, "a.c", line);
    // Uses up the ordinary numbers, so the header's map gets start 0 and cannot be placed by its
    // location.
    set.highest_location = set.highest_line = 0x6fffffff;
    const ordinary_line_map* header = linemap_add_ordinary_map(&set, LC_ENTER, 0, "b.h", 1);
    EXPECT_EQ(header->map_start, 0u);
    const ordinary_line_map* back = linemap_add_ordinary_map(&set, LC_LEAVE, 0, nullptr, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(set.ordinary_used, set.ordinary_allocated);
    EXPECT_EQ(set.ordinary_used, 128u);
    EXPECT_LE(back->first_line, 126u);
    // Must come before TearDown, which would otherwise hand arena memory to the normal release.
    set.ordinary_maps = nullptr;  // the arena is not the C library's
    set.ordinary_used = set.ordinary_allocated = 0;
}

TEST_F(line_maps, lines_beyond_column_limits_lose_columns)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    // Just above 0x60000000 there are still numbers for lines but none for columns, so column 3
    // gives the location of the line itself.
    set.highest_location = set.highest_line = 0x60000010;
    set.column_hint = 0;
    const location_t line = linemap_begin_line(&set, 100, 10);
    EXPECT_GT(line, 0x60000000u);
    EXPECT_EQ(last()->column_range_bits, 0);
    EXPECT_EQ(linemap_column_location(&set, 3), line);
}

// A line far past its map must not yield a number that a macro map hands
// out later: that number would name two places, and the walks through
// macro maps would go round for ever.
TEST_F(line_maps, line_and_column_locations_stay_ordinary)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    linemap_begin_line(&set, 1, 100);
    const ordinary_line_map* map = last();
    ASSERT_EQ(map->column_range_bits, 7u);
    const location_t near = linemap_line_column_location(&set, map, 3, 5);
    EXPECT_EQ(near, map->map_start + (2u << 7) + 5);
    // Computed without a limit, the first line would give 0x6fffff87, still an ordinary number,
    // and the second 0x7fffff07, which lies among the macro locations.
    for (uint32_t line : {0x00e00000u, 0x00ffffffu}) {
        const location_t far = linemap_line_column_location(&set, map, line, 5);
        EXPECT_LE(far, 0x6fffffffu) << line;
    }
    EXPECT_LE(set.highest_location, 0x6fffffffu);

    const macro_line_map* macro = linemap_add_macro_map(&set, nullptr, near, 2);
    ASSERT_NE(macro, nullptr);
    EXPECT_GT(macro->map_start, set.highest_location);
}

// A map takes its token count off the lowest macro location: 0x80000000 - 3 = 0x7ffffffd, then
// less 5 = 0x7ffffff8. Within a map, tokens count upwards, so token 2 of the second is 0x7ffffffa.
// Indexes follow the order of creation, although the locations fall.
TEST_F(line_maps, macro_maps_go_downwards)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    const location_t where = linemap_begin_line(&set, 1, 40);
    const macro_line_map* first = linemap_add_macro_map(&set, nullptr, where, 3);
    const macro_line_map* second = linemap_add_macro_map(&set, nullptr, where, 5);
    EXPECT_EQ(first->map_start, 0x7ffffffdu);
    EXPECT_EQ(second->map_start, 0x7ffffff8u);
    EXPECT_EQ(linemap_lowest_macro_location(&set), 0x7ffffff8u);
    EXPECT_EQ(linemap_record_macro_token(second, 2, where, where), 0x7ffffffau);
    EXPECT_EQ(linemap_find_macro_map_index(&set, 0x7ffffffe), 0);
    EXPECT_EQ(linemap_find_macro_map_index(&set, 0x7ffffff9), 1);
    // This map would have to start at 0x6ffffff8, inside the ordinary range, so it is refused with
    // null.
    EXPECT_EQ(linemap_add_macro_map(&set, nullptr, where, 0x10000000), nullptr);
}

// The 301 maps exceed the first 256 records, so the array also grows on the way.
TEST_F(line_maps, find_map_over_many_maps)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    location_t starts[300];
    for (int i = 0; i < 300; i++) {
        linemap_add_ordinary_map(&set, LC_RENAME, 0, "a.c", 10 * i + 1);
        starts[i] = linemap_begin_line(&set, 10 * i + 1, 40);
    }
    for (int i : {299, 0, 150, 7, 298, 1}) {
        const ordinary_line_map* map = linemap_find_ordinary_map(&set, starts[i]);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->first_line, unsigned(10 * i + 1));
    }
    // Location 1 is reserved and lies below the first map.
    EXPECT_EQ(linemap_find_map(&set, 1), nullptr);
    location_t last_location;
    EXPECT_TRUE(linemap_file_last_location(&set, "a.c", &last_location));
    EXPECT_EQ(last_location, set.highest_location);
    EXPECT_FALSE(linemap_file_last_location(&set, "b.c", &last_location));
}

// The stream must be flushed and rewound between writing and reading. The character is held in an
// int so that EOF stays distinct from byte 0xff.
std::string captured(FILE* stream)
{
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    for (int c; (c = std::fgetc(stream)) != EOF;)
        text += char(c);
    return text;
}

TEST_F(line_maps, dumps_name_unknown_reasons)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    // No reason has the value 7, so the dump must print a placeholder instead of a name.
    set.ordinary_maps[0].reason = 7;
    FILE* stream = std::tmpfile();
    linemap_dump_map(stream, &set, 0, false);
    const std::string text = captured(stream);
    std::fclose(stream);
    EXPECT_NE(text.find("REASON: ??? - SYSP: no\nFile: a.c:1\nIncluded from: [-1] None\n\n"), std::string::npos)
        << text;
}

TEST_F(line_maps, dump_set_and_unclosed_files)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    linemap_begin_line(&set, 1, 40);
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "b.h", 1);
    FILE* stream = std::tmpfile();
    linemap_dump_set(stream, &set, 0, 0);
    EXPECT_EQ(captured(stream), "# of ordinary maps:  2\n# of macro maps:     0\nInclude stack depth: 2\n"
                                "Highest location:    " +
                                    std::to_string(set.highest_location) + "\n");
    std::fclose(stream);
    testing::internal::CaptureStderr();
    // Only b.h is reported: the main file is still open too, but that is expected at the end.
    linemap_report_unclosed_files(&set);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "line-map.cc: file \"b.h\" entered but not left\n");
}

TEST_F(line_maps, include_trace_and_one_location_dump)
{
    // The trace indents by depth, with one dot fewer than the number of open files.
    set.trace_includes = true;
    testing::internal::CaptureStderr();
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    const location_t where = linemap_begin_line(&set, 1, 40);
    // Raises the highest location to column 10, so that b.h starts beyond it and where + 3 still
    // belongs to a.c.
    linemap_column_location(&set, 10);
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "b.h", 1);
    linemap_begin_line(&set, 1, 40);
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "c.h", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), " a.c\n. b.h\n.. c.h\n");

    FILE* stream = std::tmpfile();
    // Location 0 writes nothing, which is why the text begins with the second dump.
    linemap_dump_one_location(&set, 0, stream);
    linemap_dump_one_location(&set, where + 3, stream);
    const std::string text = captured(stream);
    std::fclose(stream);
    EXPECT_EQ(text.substr(0, 27), "{P:a.c;F:<NULL>;L:1;C:3;S:0") << text;
    EXPECT_NE(text.find(";E:0,LOC:" + std::to_string(where + 3) + ",R:"), std::string::npos) << text;
}

// A token takes two slots, spelling and definition, so two tokens make 4. Token 0 has the same
// place in both and counts as one duplicate; token 1 differs by a column.
TEST_F(line_maps, statistics_count_maps)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    const location_t where = linemap_begin_line(&set, 1, 40);
    const macro_line_map* macro = linemap_add_macro_map(&set, nullptr, where, 2);
    linemap_record_macro_token(macro, 0, where, where);
    linemap_record_macro_token(macro, 1, where, where + 1);
    linemap_statistics stats;
    linemap_collect_statistics(&set, &stats);
    EXPECT_EQ(stats.num_ordinary_maps_used, 1u);
    EXPECT_EQ(stats.num_macro_maps_used, 1u);
    EXPECT_EQ(stats.macro_maps_locations_size, 4 * sizeof(location_t));
    EXPECT_EQ(stats.duplicated_macro_maps_locations_size, sizeof(location_t));
}

// The macro counts are the ones the preprocessor engine adds to.
TEST_F(line_maps, statistics_read_the_engine_macro_counts)
{
    // The counters are shared by the whole process, so they are put back before the checks.
    const macro_expansion_counters saved = macro_expansion_statistics;
    macro_expansion_statistics.expansions = 7;
    macro_expansion_statistics.expanded_tokens = 31;
    linemap_statistics stats;
    linemap_collect_statistics(&set, &stats);
    macro_expansion_statistics = saved;
    EXPECT_EQ(stats.num_expanded_macros, 7u);
    EXPECT_EQ(stats.num_macro_tokens, 31u);
}

TEST_F(line_maps, modules_resume_their_includer)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
    linemap_begin_line(&set, 1, 40);
    const location_t import = linemap_begin_line(&set, 2, 40);
    const location_t inside = linemap_enter_module(&set, import, "mod");
    EXPECT_NE(inside, 0u);
    EXPECT_EQ(last()->reason, LC_MODULE);
    EXPECT_EQ(last()->include_point, import);
    // Takes the index of the module's map, the last one added, and opens a new map of a.c at the
    // line of the import.
    const location_t resumed = linemap_resume_after_module(&set, set.ordinary_used - 1);
    EXPECT_NE(resumed, 0u);
    EXPECT_EQ(last()->reason, LC_RENAME_VERBATIM);
    EXPECT_STREQ(last()->file, "a.c");
    EXPECT_EQ(last()->first_line, 2u);
}

}  // namespace
