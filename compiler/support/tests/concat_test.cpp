/*
 * Checks the functions that join a null-terminated list of C strings into a new block, a caller's
 * buffer or a shared buffer. Results in new blocks are freed by the test, while the buffer
 * variants return the address they wrote to.
 */
#include "support/concat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// An empty list is only the terminating null, which the sentinel check
// does not expect.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wsentinel"
TEST(Concat, JoinsTheParts)
{
    char* empty = concat_strings(nullptr);
    EXPECT_STREQ(empty, "");
    std::free(empty);
    char* joined = concat_strings("a", "", "bc", nullptr);
    EXPECT_STREQ(joined, "abc");
    std::free(joined);
    EXPECT_EQ(concat_total_length("ab", "cde", "", nullptr), 5u);
    EXPECT_EQ(concat_total_length(nullptr), 0u);
}
#pragma clang diagnostic pop

TEST(Concat, ReplacingMayUseTheOldTextAsAPart)
{
    char* old_text = strdup("old");
    // The call takes over old_text, which is also two of the parts, so it must read them before
    // releasing it; the test frees just the final result.
    char* joined = concat_strings_replacing(old_text, old_text, "/", old_text, nullptr);
    EXPECT_STREQ(joined, "old/old");
    joined = concat_strings_replacing(joined, joined, "!", nullptr);
    EXPECT_STREQ(joined, "old/old!");
    std::free(joined);
    // A null old text is allowed and simply means there is nothing to release.
    char* fresh = concat_strings_replacing(nullptr, "x", nullptr);
    EXPECT_STREQ(fresh, "x");
    std::free(fresh);
}

TEST(Concat, WritesIntoBuffers)
{
    char buffer[16];
    EXPECT_EQ(concat_to_buffer(buffer, "ab", "c", nullptr), buffer);
    EXPECT_STREQ(buffer, "abc");
    char shared[16];
    // The target must be set first, since the call itself is given no buffer; it needs room for
    // the text and its terminator.
    concat_shared_target = shared;
    EXPECT_EQ(concat_to_shared_buffer("x", "yz", nullptr), shared);
    EXPECT_STREQ(shared, "xyz");
}
