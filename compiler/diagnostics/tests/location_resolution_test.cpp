// Ad-hoc locations and packed ranges, walks through macro maps, ordering,
// expansion and column offsets.

#include <gtest/gtest.h>

#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "line_map_fixture.h"

namespace {

// Checks how a location is packed, stored and resolved on a main file with room for ranges. A
// short range fits in the low bits of the location, while longer ones, and those with a block or
// discriminator, become entries in the ad-hoc table. Macro tokens are followed to their spelling,
// definition or expansion point, which also decides ordering and system-header status. The fixture
// makes its set the process-wide one, because location_expand and linemap_client_expand_location
// take no set.
struct identifier_node {
    const char* name;
};

class resolution : public main_file_maps {
protected:
    void SetUp() override { map_main_file(20, 127, 5); }
};

TEST_F(resolution, short_ranges_are_packed)
{
    const location_t l = at(3, 4);
    EXPECT_EQ(linemap_combine_adhoc_location(&set, l, {l, l}, nullptr, 0), l);
    // The finish is 3 columns on, so 3 goes into the low five bits. Those bits must be stripped
    // before the value can be compared with a plain location.
    const location_t packed = linemap_combine_adhoc_location(&set, l, {l, l + 3 * 32}, nullptr, 0);
    EXPECT_EQ(packed, l | 3);
    EXPECT_FALSE(linemap_is_pure_location(&set, packed));
    EXPECT_EQ(linemap_strip_range(&set, packed), l);
    const location_pair range = linemap_location_range(&set, packed);
    EXPECT_EQ(range.start, l);
    EXPECT_EQ(range.finish, l + 3 * 32);
    EXPECT_EQ(set.packed_range_count, 2u);  // (L, L, L) packs with length 0
}

TEST_F(resolution, long_ranges_and_data_need_entries)
{
    const location_t l = at(3, 4);
    // Five bits count up to 31 columns, so a range of 40 needs a table entry.
    const location_t wide = linemap_combine_adhoc_location(&set, l, {l, l + 40 * 32}, nullptr, 0);
    EXPECT_TRUE(location_is_adhoc(wide));
    EXPECT_EQ(linemap_adhoc_locus(&set, wide), l);
    EXPECT_EQ(linemap_location_range(&set, wide).finish, l + 40 * 32);
    int block;
    const location_t with_data = linemap_combine_adhoc_location(&set, l, {l, l}, &block, 0);
    EXPECT_EQ(linemap_adhoc_block_data(&set, with_data), &block);
    // Asking again with the same values finds the existing entry and adds none.
    EXPECT_EQ(linemap_combine_adhoc_location(&set, l, {l, l}, &block, 0), with_data);
    const location_t discriminated = linemap_combine_adhoc_location(&set, l, {l, l}, nullptr, 7);
    EXPECT_EQ(linemap_location_discriminator(&set, discriminated), 7u);
    // Without a known location the range and discriminator are dropped and 0 comes back.
    EXPECT_EQ(linemap_combine_adhoc_location(&set, 0, {5, 9}, nullptr, 3), 0u);
    // Counts only entries made for the sake of a range; those with a block or a discriminator are
    // left out.
    EXPECT_EQ(set.adhoc_range_count, 1u);
}

TEST_F(resolution, high_locations_are_never_packed)
{
    // Locations this high have no room set aside for a range, so even one column of length needs
    // an entry.
    const location_t high = 0x50000000;
    const location_t combined = linemap_combine_adhoc_location(&set, high, {high, high + 32}, nullptr, 0);
    EXPECT_TRUE(location_is_adhoc(combined));
}

// The entries differ only in their discriminator. The table doubles from 128 to 256 to 512, and
// the numbers given out before must still find their entries. Combining the same values again must
// add nothing, so the count stays at 300.
TEST_F(resolution, adhoc_table_growth_keeps_entries)
{
    const location_t l = at(5, 1);
    location_t made[300];
    for (int i = 0; i < 300; i++)
        made[i] = linemap_combine_adhoc_location(&set, l, {l, l}, nullptr, uint32_t(i + 1));
    EXPECT_EQ(set.adhoc_allocated, 512u);
    for (int i = 0; i < 300; i++) {
        EXPECT_EQ(linemap_adhoc_discriminator(&set, made[i]), uint32_t(i + 1));
        EXPECT_EQ(linemap_combine_adhoc_location(&set, l, {l, l}, nullptr, uint32_t(i + 1)), made[i]);
    }
    EXPECT_EQ(set.adhoc_used, 300u);
}

TEST_F(resolution, adhoc_array_reaches_256_at_entry_129)
{
    const location_t l = at(6, 1);
    location_t first = 0;
    for (int i = 0; i < 129; i++) {
        const location_t made = linemap_combine_adhoc_location(&set, l, {l, l}, nullptr, i + 1);
        if (i == 0)
            first = made;
        // At i = 127 the 128th entry has just filled the array; the next one doubles it.
        if (i == 127) {
            EXPECT_EQ(set.adhoc_allocated, 128u);
        }
    }
    EXPECT_EQ(set.adhoc_allocated, 256u);
    EXPECT_EQ(linemap_adhoc_discriminator(&set, first), 1u);
    EXPECT_EQ(linemap_adhoc_locus(&set, first), l);
}

TEST_F(resolution, macro_inside_macro_resolves_three_ways)
{
    // #define B x   (line 1)      #define A B   (line 2)      A  (line 10)
    static const identifier_node a_node{"A"};
    static const identifier_node b_node{"B"};
    const location_t b_body = at(1, 11);
    const location_t a_body = at(2, 11);
    const location_t use = at(10, 3);
    const macro_line_map* a_map = linemap_add_macro_map(&set, &a_node, use, 1);
    const location_t a_token = linemap_record_macro_token(a_map, 0, a_body, a_body);
    const macro_line_map* b_map = linemap_add_macro_map(&set, &b_node, a_token, 1);
    const location_t token = linemap_record_macro_token(b_map, 0, b_body, b_body);

    EXPECT_STREQ(linemap_macro_name(b_map), "B");
    EXPECT_TRUE(linemap_is_macro_location(&set, token));
    EXPECT_EQ(linemap_resolve_location(&set, token, RESOLVE_TO_SPELLING, nullptr), b_body);
    EXPECT_EQ(linemap_resolve_location(&set, token, RESOLVE_TO_DEFINITION, nullptr), b_body);
    const ordinary_line_map* map = nullptr;
    // Goes outwards through both maps until the location is an ordinary one, and sets map to the
    // map that holds it.
    EXPECT_EQ(linemap_resolve_location(&set, token, RESOLVE_TO_EXPANSION_POINT, &map), use);
    EXPECT_STREQ(map->file, "a.c");
    EXPECT_EQ(linemap_expansion_point_line(&set, token), 10);
    EXPECT_STREQ(linemap_expansion_point_file(&set, token), "a.c");
    EXPECT_TRUE(linemap_token_from_macro_body(&set, token));

    const line_map* step = linemap_find_map(&set, token);
    // Moves out by a single level, from B's token to A's, and changes step to the map of the new
    // location.
    EXPECT_EQ(linemap_unwind_one_step(&set, token, &step), a_token);
    EXPECT_EQ(step, static_cast<const line_map*>(a_map));
    EXPECT_EQ(location_expand(token).line, 10);
    EXPECT_EQ(linemap_client_expand_location(token, ASPECT_CARET).line, 1);
}

// An argument is spelled at the call but defined at the parameter in the macro body. These two
// places differ, which is how it is told from a body token.
TEST_F(resolution, argument_tokens_are_not_from_the_body)
{
    const location_t argument = at(10, 7);
    const location_t parameter = at(1, 20);
    const macro_line_map* map = linemap_add_macro_map(&set, nullptr, at(10, 3), 1);
    const location_t token = linemap_record_macro_token(map, 0, argument, parameter);
    EXPECT_FALSE(linemap_token_from_macro_body(&set, token));
    EXPECT_EQ(linemap_resolve_location(&set, token, RESOLVE_TO_DEFINITION, nullptr), parameter);
}

// The result is positive when the first location comes before the second. For tokens of the same
// map it is the distance between their indexes: 3 - 1 = 2.
TEST_F(resolution, comparing_locations)
{
    EXPECT_GT(linemap_compare_locations(&set, at(2, 1), at(3, 1)), 0);
    EXPECT_LT(linemap_compare_locations(&set, at(3, 1), at(2, 1)), 0);
    EXPECT_EQ(linemap_compare_locations(&set, at(2, 1), at(2, 1)), 0);
    const macro_line_map* map = linemap_add_macro_map(&set, nullptr, at(10, 3), 4);
    const location_t t1 = linemap_record_macro_token(map, 1, at(1, 5), at(1, 5));
    const location_t t3 = linemap_record_macro_token(map, 3, at(1, 9), at(1, 9));
    EXPECT_EQ(linemap_compare_locations(&set, t1, t3), 2);
    EXPECT_EQ(linemap_compare_locations(&set, t3, t1), -2);
    EXPECT_GT(linemap_compare_locations(&set, at(9, 1), t1), 0);
}

TEST_F(resolution, system_headers_through_macros)
{
    linemap_add_ordinary_map(&set, LC_ENTER, 1, "sys.h", 1);
    const location_t in_system = linemap_begin_line(&set, 1, 40);
    EXPECT_EQ(linemap_in_system_header(&set, in_system), 1u);
    EXPECT_EQ(linemap_in_system_header(&set, at(2, 1)), 0u);
    const macro_line_map* map = linemap_add_macro_map(&set, nullptr, at(10, 3), 2);
    const location_t from_system = linemap_record_macro_token(map, 0, in_system, in_system);
    const location_t builtin = linemap_record_macro_token(map, 1, BUILTINS_LOCATION, 1);
    // The token's spelling decides, although the macro is used in a.c. A token spelled at the
    // built-in location does not count as system.
    EXPECT_EQ(linemap_in_system_header(&set, from_system), 1u);
    EXPECT_EQ(linemap_in_system_header(&set, builtin), 0u);
    // Leaves the macro for its expansion point, the first place outside a system header.
    EXPECT_EQ(linemap_unwind_out_of_system_macros(&set, from_system, nullptr), at(10, 3));
}

TEST_F(resolution, unknown_locations_belong_to_no_map)
{
    const macro_line_map* map = linemap_add_macro_map(&set, nullptr, at(10, 3), 2);
    linemap_record_macro_token(map, 0, at(1, 1), at(1, 1));
    // An ad-hoc number with no entry in the table. The queries must answer with null, zero, false
    // or the number itself.
    const location_t unknown_adhoc = ADHOC_LOCATION_BIT | 0x17d40000;
    EXPECT_EQ(linemap_find_map(&set, unknown_adhoc), nullptr);
    EXPECT_EQ(linemap_in_system_header(&set, unknown_adhoc), 0u);
    EXPECT_FALSE(linemap_token_from_macro_body(&set, unknown_adhoc));
    EXPECT_EQ(linemap_resolve_location(&set, unknown_adhoc, RESOLVE_TO_SPELLING, nullptr), unknown_adhoc);
    // The only macro map covers 0x7ffffffe and 0x7fffffff, so a lower number has no index.
    EXPECT_EQ(linemap_find_macro_map_index(&set, 0x7ffffff0), -1);
}

TEST_F(resolution, expansion_of_reserved_locations)
{
    expanded_location builtin = location_expand(BUILTINS_LOCATION);
    EXPECT_STREQ(builtin.file, "<built-in>");
    EXPECT_EQ(builtin.line, 0);
    // The plain expansion of a reserved location has no file; the name "<built-in>" comes from
    // location_expand.
    EXPECT_EQ(linemap_expand_location(&set, nullptr, 1).file, nullptr);
    EXPECT_EQ(location_expand(0).file, nullptr);
    const expanded_location place = location_expand(at(4, 9));
    EXPECT_STREQ(place.file, "a.c");
    EXPECT_EQ(place.line, 4);
    EXPECT_EQ(place.column, 9);
}

TEST_F(resolution, range_aspects_of_packed_ranges)
{
    const location_t l = at(3, 4);
    // Packing needs the caret at the start of the range. Here both are at column 4 and the finish
    // 5 columns on fits; the caret at column 6 below goes to the table instead.
    const location_t packed = linemap_combine_adhoc_location(&set, l, {l, at(3, 9)}, nullptr, 0);
    ASSERT_FALSE(location_is_adhoc(packed));
    EXPECT_EQ(linemap_client_expand_location(packed, ASPECT_CARET).column, 4);
    EXPECT_EQ(linemap_client_expand_location(packed, ASPECT_START).column, 4);
    EXPECT_EQ(linemap_client_expand_location(packed, ASPECT_FINISH).column, 9);
    // An ad-hoc location expands its plain location for every aspect.
    const location_t adhoc = linemap_combine_adhoc_location(&set, at(3, 6), {l, at(3, 9)}, nullptr, 0);
    EXPECT_EQ(linemap_client_expand_location(adhoc, ASPECT_FINISH).column, 6);
}

TEST_F(resolution, column_offsets)
{
    const location_t l = at(3, 4);
    EXPECT_EQ(location_expand(linemap_offset_location(&set, l, 3)).column, 7);
    EXPECT_EQ(linemap_offset_location(&set, l, 0), l);
    // Reserved locations have no columns, so the offset is ignored.
    EXPECT_EQ(linemap_offset_location(&set, 1, 5), 1u);
    // 7 column bits: column 127 is the last that can be encoded.
    const location_t edge = at(3, 127);
    EXPECT_EQ(linemap_offset_location(&set, edge, 1), edge);
}

}  // namespace
