/*
 * Checks how classify_quote() uses the text before a quote to tell a digit separator, a raw string
 * and a plain literal apart. A helper points it at the last quote of a row and gives the start of
 * the text as the bound for looking back. The engine is passed along and must exist first; its
 * language decides whether separators and raw strings are possible.
 */
#include "directives_only/quote_meaning.h"

#include "engine_fixture.h"

#include <string>

namespace {

class quote_meaning_test : public engine_fixture {
protected:
    // The meaning of the last quote of the text, looking back to its start.
    quote_meaning meaning_of_last_quote(const std::string& text, bool after_literal = false)
    {
        const auto* start = reinterpret_cast<const unsigned char*>(text.data());
        // The text must contain a quote: without one the search yields npos, and the pointer built
        // from it would lie outside the string.
        const std::size_t quote = text.find_last_of("'\"");
        return classify_quote(engine, start + quote, start, after_literal);
    }
};

TEST_F(quote_meaning_test, an_apostrophe_inside_a_number_is_a_digit_separator)
{
    make_engine(LANG_VAM_CXX17);
    struct row {
        // A number may hold more than digits: in "1e+1" the sign belongs to it, in "a.5" it starts
        // at the dot, and an earlier separator or a backslash-newline does not end it. In "a1" the
        // digit is part of an identifier, so the quote opens a literal.
        const char* text;
        quote_meaning expected;
    } rows[] = {
        {"1'", quote_meaning::digit_separator},
        {"x = 0x1'", quote_meaning::digit_separator},
        {"1e+1'", quote_meaning::digit_separator},
        {"a.5'", quote_meaning::digit_separator},
        {"1'000'", quote_meaning::digit_separator},
        {"1\\\n2'", quote_meaning::digit_separator},
        {"a1'", quote_meaning::literal},
        {"u'", quote_meaning::literal},
        {"x = '", quote_meaning::literal},
    };
    for (const row& r : rows)
        EXPECT_EQ(meaning_of_last_quote(r.text), r.expected) << r.text;
}

TEST_F(quote_meaning_test, a_raw_prefix_right_before_a_double_quote_makes_a_raw_string)
{
    make_engine(LANG_VAM_CXX17);
    struct row {
        // The prefix must be a whole word: "xR" is an identifier and "1R" part of a number, while
        // "u" alone lacks the R.
        const char* text;
        quote_meaning expected;
    } rows[] = {
        {"R\"", quote_meaning::raw_literal},   {"x = u8R\"", quote_meaning::raw_literal},
        {"(LR\"", quote_meaning::raw_literal}, {"UR\"", quote_meaning::raw_literal},
        {"xR\"", quote_meaning::literal},      {"1R\"", quote_meaning::literal},
        {"u\"", quote_meaning::literal},
    };
    for (const row& r : rows)
        EXPECT_EQ(meaning_of_last_quote(r.text), r.expected) << r.text;
}

TEST_F(quote_meaning_test, a_prefix_right_after_a_literal_is_its_suffix)
{
    make_engine(LANG_VAM_CXX17);
    // The same text gives both answers, so the flag alone decides. After a closed literal, as in
    // "a"R"b", the R belongs to the literal before it.
    EXPECT_EQ(meaning_of_last_quote("R\"", true), quote_meaning::literal);
    EXPECT_EQ(meaning_of_last_quote("R\"", false), quote_meaning::raw_literal);
}

TEST_F(quote_meaning_test, without_raw_strings_or_separators_every_quote_opens_a_plain_literal)
{
    // This language has neither feature, so the texts that were special above now open plain
    // literals.
    make_engine(LANG_VAM_C89);
    EXPECT_EQ(meaning_of_last_quote("R\""), quote_meaning::literal);
    EXPECT_EQ(meaning_of_last_quote("1'"), quote_meaning::literal);
}

}  // namespace
