/*
 * Compares the locations handed out with expanded tokens under the different tracking levels.
 * Texts are read token by token together with their locations, and the line maps then tell whether
 * a location is virtual and which invocation it leads back to. The tracking option is set on a
 * fresh engine before the macros are defined.
 */
#include "macro_fixture.h"

#include "diagnostics/location.h"

#include <vector>

namespace {

class locations_test : public macro_fixture {
protected:
    struct located {
        std::string spelling;
        location_t location;
    };

    std::vector<located> read(const std::string& text)
    {
        push_text(text);
        std::vector<located> out;
        for (;;) {
            location_t location = 0;
            const pp_token* token = cpp_next_token_with_location(engine, &location);
            if (token->kind == CPP_EOF)
                break;
            // Padding stands for white space between tokens and would upset the indexes the tests
            // use.
            if (token->kind != CPP_PADDING)
                out.push_back({reinterpret_cast<const char*>(cpp_token_text(engine, token)), location});
        }
        pop_source_buffer(engine);
        return out;
    }

    location_t expansion_point(location_t location)
    {
        // A virtual location leads back to the invocation in the source text, so tokens of nested
        // expansions can be compared by one place.
        return linemap_resolve_location(&maps, location, RESOLVE_TO_EXPANSION_POINT, nullptr);
    }
};

TEST_F(locations_test, without_tracking_every_token_is_at_the_outermost_invocation)
{
    engine->options.track_expansion = 0;
    ASSERT_TRUE(define("ONE 1"));
    ASSERT_TRUE(define("F(x) ONE x ## x"));
    const std::vector<located> tokens = read("a F(b)");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1].spelling, "1");
    EXPECT_EQ(tokens[2].spelling, "bb");
    EXPECT_NE(tokens[0].location, tokens[1].location);
    // The 1 comes from the nested ONE and "bb" from pasting, yet both get the place of F, which is
    // an ordinary location.
    EXPECT_EQ(tokens[1].location, tokens[2].location);
    EXPECT_FALSE(linemap_is_macro_location(&maps, tokens[1].location));
}

TEST_F(locations_test, tracked_tokens_get_virtual_locations_of_their_expansion)
{
    for (unsigned char level : {1, 2}) {
        select(LANG_VAM_C17);
        engine->options.track_expansion = level;
        ASSERT_TRUE(define("ONE 1"));
        ASSERT_TRUE(define("F(x) ONE + x"));
        const std::vector<located> tokens = read("a F(b c)");
        // The tokens are a, 1, +, b and c. Index 0 lies outside the call, and 3 and 4 are the two
        // tokens of one argument.
        ASSERT_EQ(tokens.size(), 5u);
        const location_t invocation = expansion_point(tokens[1].location);
        for (unsigned i = 1; i < tokens.size(); ++i) {
            EXPECT_TRUE(linemap_is_macro_location(&maps, tokens[i].location)) << tokens[i].spelling;
            EXPECT_EQ(expansion_point(tokens[i].location), invocation) << tokens[i].spelling;
        }
        EXPECT_FALSE(linemap_is_macro_location(&maps, tokens[0].location));
        EXPECT_NE(invocation, tokens[0].location);
        // Full tracking tells the argument's tokens apart.
        EXPECT_EQ(tokens[3].location == tokens[4].location, level == 1) << int{level};
    }
}

TEST_F(locations_test, a_tracked_name_without_arguments_is_stepped_back_over)
{
    ASSERT_TRUE(define("G(x) x"));
    // The first G is followed by "+", which is read in the search for a "(" and must be put back,
    // or it would be lost from the output. The second G has its argument and becomes 1.
    ASSERT_TRUE(define("H G + G(1)"));
    const std::vector<located> tokens = read("H");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].spelling + tokens[1].spelling + tokens[2].spelling, "G+1");
    EXPECT_TRUE(reports().empty());
}

}  // namespace
