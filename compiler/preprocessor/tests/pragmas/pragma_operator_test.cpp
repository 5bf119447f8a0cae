// The pragma operator: the operand of "_Pragma" run as a "#pragma" line.

#include "directives/directive_fixture.h"

namespace {

// Each test opens a main file holding what follows the "_Pragma" word.
class pragma_operator : public directive_fixture {
protected:
    // Runs the operator on the start of the file; then the tokens that come
    // next, padding left out.
    std::string operate(const std::string& text, bool* ok = nullptr)
    {
        open(text);
        const bool ran = handle_pragma_operator(engine, 77);
        if (ok != nullptr)
            *ok = ran;
        std::string out;
        for (const pp_token* token = cpp_next_token(engine); token->kind != CPP_EOF; token = cpp_next_token(engine)) {
            if (token->kind == CPP_PADDING)
                continue;
            if (!out.empty())
                out += ' ';
            if (token->kind == CPP_PRAGMA)
                out += (token->flags & TF_PRAGMA_OP) && token->location == 77 ? "<pragma op>" : "<pragma>";
            else if (token->kind == CPP_PRAGMA_EOL)
                out += "<eol>";
            else
                out += reinterpret_cast<const char*>(cpp_token_text(engine, token));
        }
        return out;
    }
};

TEST_F(pragma_operator, runs_the_string_as_a_pragma)
{
    EXPECT_EQ(operate("(\"TOV warning \\\"w\\\"\") after\n"), "after");
    EXPECT_EQ(messages(), std::vector<std::string>{"w"});
}

TEST_F(pragma_operator, applies_to_the_file_being_read)
{
    operate("(\"once\")\n");
    EXPECT_EQ(messages(), std::vector<std::string>{"#pragma once in main file"});
    EXPECT_TRUE(internals()->main_file->once_only);
}

TEST_F(pragma_operator, wide_and_unicode_strings_lose_their_prefix)
{
    operate("(u8\"TOV warning \\\"u\\\"\")\n");
    operate("(L\"TOV warning \\\"l\\\"\")\n");
    const std::vector<std::string> expected{"u", "l"};
    EXPECT_EQ(messages(), expected);
}

TEST_F(pragma_operator, a_null_character_does_not_cut_the_pragma_short)
{
    const std::string text("(\"TOV warning \\\"a\0b\\\"\") after\n", 30);
    EXPECT_EQ(operate(text), "after");
    // Once in the operand and once in the pragma's own string.
    const std::string kept = "null character(s) preserved in literal";
    const std::vector<std::string> expected{kept, kept, "a"};
    EXPECT_EQ(messages(), expected);
}

TEST_F(pragma_operator, deferred_pragmas_come_out_as_tokens_at_the_operator)
{
    cpp_add_deferred_pragma(engine, "omp", "task", 4, false, false);
    EXPECT_EQ(operate("(\"omp task now\") later\n"), "<pragma op> now <eol> later");
}

TEST_F(pragma_operator, needs_a_parenthesized_string)
{
    bool ok = true;
    EXPECT_EQ(operate("(once) x\n", &ok), ") x");
    EXPECT_FALSE(ok);
    EXPECT_EQ(messages(), std::vector<std::string>{"_Pragma takes a parenthesized string literal"});
}

// The words an unknown pragma's hook reads, each after a "+" when it
// carries white space before it.
std::string& unknown_words()
{
    static std::string words;
    return words;
}

void record_unknown_words(cpp_engine* engine, location_t)
{
    for (const pp_token* token = cpp_next_token(engine); token->kind != CPP_EOF; token = cpp_next_token(engine)) {
        if (token->kind == CPP_PADDING)
            continue;
        unknown_words() += (token->flags & TF_PREV_WHITE) ? "+" : "";
        unknown_words() += reinterpret_cast<const char*>(cpp_token_text(engine, token));
    }
}

TEST_F(pragma_operator, the_first_word_of_an_unknown_pragma_is_apart_from_the_directive_name)
{
    const struct {
        const char* operand;
        const char* words;
    } cases[] = {
        {"(\"foo bar\")\n", "+foo+bar"},
        {"(\"pack(1)\")\n", "+pack(1)"},
        {"(\"TOV mystery two\")\n", "+TOV+mystery+two"},
    };
    for (const auto& c : cases) {
        unknown_words().clear();
        cpp_get_callback_set(engine)->on_unknown_pragma = record_unknown_words;
        operate(c.operand);
        EXPECT_EQ(unknown_words(), c.words) << c.operand;
    }
}

}  // namespace
