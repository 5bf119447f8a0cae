// Token locations of macro maps: every token of many expansions keeps what
// was recorded for it, whichever storage the expansions share.

#include <gtest/gtest.h>

#include "diagnostics/line_map.h"
#include "line_map_fixture.h"

namespace {

class macro_token_storage : public main_file_maps {
protected:
    void SetUp() override { map_main_file(60, 60); }

    // A new map of the macro with each token recorded as place(i) gives.
    template <typename Place>
    unsigned expand(const void* macro, location_t expansion_point, unsigned count, Place place)
    {
        const macro_line_map* map = linemap_add_macro_map(&set, macro, expansion_point, count);
        EXPECT_NE(map, nullptr);
        for (unsigned i = 0; map && i < count; i++) {
            const auto [spelling, definition] = place(i);
            linemap_record_macro_token(map, i, spelling, definition);
        }
        return set.macro_used - 1;
    }

    // By value: the records are packed, so a reference to the pointer could
    // be misaligned.
    const location_t* slots(unsigned map_index) const { return set.macro_maps[map_index].token_locations; }
    location_t token(unsigned map_index, unsigned i) const { return set.macro_maps[map_index].map_start + i; }
    location_t resolved(location_t loc, resolution_kind kind) const
    {
        return linemap_resolve_location(&set, loc, kind, nullptr);
    }

    const char a_node = 'a', f_node = 'f', long_node = 'l';
};

struct recorded {
    location_t spelling;
    location_t definition;
};

// Uses of the object-like A repeat its body's places; calls of F put an
// argument's place first; every 500th expansion is a long one of L.
TEST_F(macro_token_storage, many_expansions_keep_their_locations)
{
    constexpr unsigned EXPANSIONS = 60000;
    auto kind_of = [](unsigned k) { return k % 500 == 499 ? 2 : k % 2; };
    auto place = [this, kind_of](unsigned k, unsigned i) -> recorded {
        switch (kind_of(k)) {
        case 0:
            return {at(1, 10 + i), at(1, 10 + i)};
        case 1:
            return {i == 0 ? at(2 + k % 50, 5) : at(1, 30 + i), at(1, 30 + i)};
        default:
            return {at(3, 1 + i % 50), at(3, 1 + i % 50)};
        }
    };
    const unsigned counts[] = {2, 3, 9000};
    const void* nodes[] = {&a_node, &f_node, &long_node};

    for (unsigned k = 0; k < EXPANSIONS; k++) {
        const int kind = kind_of(k);
        const unsigned index = expand(nodes[kind], at(4 + k % 50, 1), counts[kind], [&](unsigned i) {
            const recorded r = place(k, i);
            return std::pair{r.spelling, r.definition};
        });
        ASSERT_EQ(index, k);
    }

    for (unsigned k = 0; k < EXPANSIONS; k++) {
        const unsigned count = counts[kind_of(k)];
        for (unsigned i : {0u, 1u, count / 2, count - 1}) {
            const recorded want = place(k, i);
            EXPECT_EQ(resolved(token(k, i), RESOLVE_TO_SPELLING), want.spelling) << k << " " << i;
            EXPECT_EQ(resolved(token(k, i), RESOLVE_TO_DEFINITION), want.definition) << k << " " << i;
        }
        ASSERT_EQ(resolved(token(k, count - 1), RESOLVE_TO_EXPANSION_POINT), at(4 + k % 50, 1)) << k;
    }
}

TEST_F(macro_token_storage, equal_expansions_share_and_unfinished_ones_stay_apart)
{
    auto body = [this](unsigned i) { return std::pair{at(1, 10 + i), at(1, 10 + i)}; };
    const unsigned first = expand(&a_node, at(5, 1), 2, body);
    const unsigned second = expand(&a_node, at(5, 4), 2, body);
    const unsigned call = expand(&f_node, at(5, 7), 1, [this](unsigned) { return std::pair{at(5, 9), at(1, 20)}; });
    EXPECT_EQ(slots(first), slots(second));
    EXPECT_NE(slots(first), slots(call));

    // Maps whose tokens were not all recorded when the next one came keep
    // slots of their own, so recording them later changes no other map.
    linemap_add_macro_map(&set, &a_node, at(6, 1), 2);
    const unsigned unfinished = set.macro_used - 1;
    linemap_add_macro_map(&set, &a_node, at(6, 4), 2);
    const unsigned unrecorded = set.macro_used - 1;
    const unsigned after = expand(&a_node, at(6, 7), 2, body);
    expand(&f_node, at(6, 9), 1, [this](unsigned) { return std::pair{at(6, 9), at(1, 20)}; });
    linemap_record_macro_token(&set.macro_maps[unfinished], 1, at(7, 3), at(1, 11));
    linemap_record_macro_token(&set.macro_maps[unrecorded], 1, at(8, 3), at(1, 11));

    EXPECT_EQ(resolved(token(unfinished, 1), RESOLVE_TO_SPELLING), at(7, 3));
    EXPECT_EQ(resolved(token(unrecorded, 1), RESOLVE_TO_SPELLING), at(8, 3));
    for (unsigned shared : {first, second, after}) {
        EXPECT_EQ(resolved(token(shared, 1), RESOLVE_TO_SPELLING), at(1, 11)) << shared;
        EXPECT_EQ(resolved(token(shared, 0), RESOLVE_TO_DEFINITION), at(1, 10)) << shared;
    }
    EXPECT_EQ(slots(after), slots(first));
}

TEST_F(macro_token_storage, statistics_count_every_expansion_of_shared_slots)
{
    for (int k = 0; k < 3; k++)
        expand(&a_node, at(5, 1 + k), 2, [this](unsigned i) { return std::pair{at(1, 10 + i), at(1, 10 + i)}; });
    expand(&f_node, at(5, 9), 0, [](unsigned) { return std::pair{location_t(0), location_t(0)}; });
    linemap_statistics stats;
    linemap_collect_statistics(&set, &stats);
    EXPECT_EQ(stats.num_macro_maps_used, 4u);
    EXPECT_EQ(stats.macro_maps_locations_size, 3 * 4 * sizeof(location_t));
    EXPECT_EQ(stats.duplicated_macro_maps_locations_size, 3 * 2 * sizeof(location_t));
}

}  // namespace
