/*
 * Checks the helpers that step through source bytes as if backslash-newlines were not there.
 * peek_next() goes forward up to a limit, peek_previous() goes back to a bound and answers null
 * when nothing is left, and peek_word() matches the rest of a word. The first and last are checked
 * by position in the text, the second by the byte it finds.
 */
#include "directives_only/raw_text.h"

#include "engine_fixture.h"

#include <string>

namespace {

// Points into the string itself, so the result holds only while that string lives unchanged.
const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

TEST(raw_text, peek_next_steps_over_every_form_of_backslash_newline)
{
    // Three joins in a row, ending in a newline, a carriage return and both together, take 2 + 2 +
    // 3 bytes, which puts "x" at offset 7.
    const std::string text = "\\\n\\\r\\\r\nx\\";
    const unsigned char* end = bytes(text) + text.size();
    EXPECT_EQ(peek_next(bytes(text), end), bytes(text) + 7);
    // A backslash at the limit is no backslash-newline.
    EXPECT_EQ(peek_next(end - 1, end), end - 1);
}

TEST(raw_text, peek_previous_skips_backslash_newlines_backwards_and_stops_at_its_bound)
{
    const std::string text = "a\\\r\nb\\\nc";
    const unsigned char* start = bytes(text);
    // Offset 7 of 8 bytes. Going back from there skips two bytes to "b" at offset 4, then three
    // more to "a" at offset 0.
    const unsigned char* c = start + text.size() - 1;
    const unsigned char* b = peek_previous(c, start);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(*b, 'b');
    const unsigned char* a = peek_previous(b, start);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, 'a');
    EXPECT_EQ(peek_previous(a, start), nullptr);
    // With the bound at the pointer itself nothing may be read before it, although "a" is there in
    // the string.
    EXPECT_EQ(peek_previous(b, b), nullptr);
}

class peek_word_test : public engine_fixture {};

TEST_F(peek_word_test, matches_the_rest_of_a_word_and_skips_the_blanks_after_it)
{
    make_engine(LANG_VAM_CXX20);
    struct row {
        // Offsets count the bytes skipped: "module " gives 7, and the second row takes 3 letters,
        // 2 bytes of the join, 3 letters, a tab and a blank, which is 10. A word that goes on, as
        // in "modulex", is no match, and a match at the very end yields the end.
        std::string text;
        long expected;  // offset of the result, -1 for none
    } rows[] = {
        {"module foo;", 7}, {"mod\\\nule\t x", 10}, {"modulex", -1}, {"modul", -1}, {"module", 6}, {"modules;", -1},
    };
    for (const row& r : rows) {
        const unsigned char* start = bytes(r.text);
        // The search starts one byte in, because the caller is taken to have read the first letter
        // already; the word is still passed whole.
        const unsigned char* found = peek_word(engine, "module", start + 1, start + r.text.size());
        EXPECT_EQ(found == nullptr ? -1 : found - start, r.expected) << r.text;
    }
}

}  // namespace
