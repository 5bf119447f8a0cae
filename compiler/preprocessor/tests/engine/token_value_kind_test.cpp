/*
 * Checks which member of a token's value is in use, as decided by the token's kind and flags.
 */
#include "preprocessor/pp_token.h"

#include <gtest/gtest.h>

namespace {

struct value_kind_case {
    pp_token_kind kind;
    std::uint16_t flags;
    token_value_kind expected;
};

TEST(TokenValueKind, FollowsTheKindAndTheNamedOperatorFlag)
{
    // CPP_AND_AND with TF_NAMED_OP expects a node just as a name does, while CPP_PLUS without the
    // flag expects no value.
    const value_kind_case cases[] = {
        {CPP_NAME, 0, TV_NODE},
        {CPP_AT_NAME, 0, TV_NODE},
        {CPP_AND_AND, TF_NAMED_OP, TV_NODE},
        {CPP_PASTE, 0, TV_PASTE_NUMBER},
        {CPP_PLUS, 0, TV_NONE},
        {CPP_EOF, 0, TV_NONE},
        {CPP_NUMBER, 0, TV_LITERAL},
        {CPP_STRING, 0, TV_LITERAL},
        {CPP_HEADER_NAME, 0, TV_LITERAL},
        {CPP_COMMENT, 0, TV_LITERAL},
        {CPP_MACRO_ARG, 0, TV_ARG_NUMBER},
        {CPP_PADDING, 0, TV_SOURCE},
        {CPP_PRAGMA, 0, TV_PRAGMA_NUMBER},
        {CPP_PRAGMA_EOL, 0, TV_NONE},
    };
    for (const value_kind_case& c : cases) {
        // Zero-initialised, so kind and flags are the only inputs that differ between rows.
        pp_token token{};
        token.kind = c.kind;
        token.flags = c.flags;
        EXPECT_EQ(cpp_token_value_kind(&token), c.expected) << "kind " << int(c.kind);
    }
}

}  // namespace
