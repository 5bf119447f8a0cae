// "#pragma" lines: run-now handlers, deferred pragmas handed out as tokens,
// and unknown pragmas given to the client.

#include "directives/directive_fixture.h"

namespace {

using pragma_directive = directive_fixture;

std::vector<std::string>& seen()
{
    // Handlers are plain function pointers that receive just the engine, so the words they read go
    // into this static list.
    static std::vector<std::string> words;
    return words;
}

// Records the rest of the line as the handler reads it.
void record_rest(cpp_engine* engine)
{
    for (const pp_token* token = cpp_next_token(engine); token->kind != CPP_EOF; token = cpp_next_token(engine))
        if (token->kind != CPP_PADDING)
            seen().push_back(reinterpret_cast<const char*>(cpp_token_text(engine, token)));
}

class pragma_lines : public directive_fixture {
protected:
    void SetUp() override
    {
        directive_fixture::SetUp();
        // The list outlives a test, so words left by an earlier one must be dropped.
        seen().clear();
    }
};

TEST_F(pragma_lines, handlers_read_the_line_expanded_only_when_allowed)
{
    // The last argument decides expansion: with false the handler reads the name V, with true it
    // reads 5.
    cpp_add_pragma_handler(engine, nullptr, "plain", record_rest, false);
    cpp_add_pragma_handler(engine, "ns", "expanding", record_rest, true);
    run("#define V 5\n#pragma plain V\n#pragma ns expanding V\n");
    EXPECT_EQ(seen(), (std::vector<std::string>{"V", "5"}));
    EXPECT_TRUE(reports().empty());
}

TEST_F(pragma_lines, deferred_pragmas_come_out_as_tokens)
{
    cpp_add_deferred_pragma(engine, "omp", "parallel", 9, false, false);
    EXPECT_EQ(run("a\n#pragma omp parallel for\nb\n"), "a\n<pragma 9> for <eol>\nb");
}

TEST_F(pragma_lines, a_namespace_may_take_its_pragma_name_from_a_macro)
{
    cpp_add_deferred_pragma(engine, "ns", "known", 3, false, true);
    cpp_add_deferred_pragma(engine, "fixed", "known", 4, false, false);
    EXPECT_EQ(run("#define K known\n#pragma ns K x\n#pragma fixed K y\n"), "<pragma 3> x <eol>");
}

TEST_F(pragma_lines, unknown_pragmas_are_read_again_by_the_client)
{
    cpp_get_callback_set(engine)->on_unknown_pragma = [](cpp_engine* e, location_t) { record_rest(e); };
    run("#pragma mystery one\n#pragma TOV unknown two\n");
    // The lookup has already consumed the name, and for TOV the namespace too, yet the hook reads
    // the line from its first word.
    EXPECT_EQ(seen(), (std::vector<std::string>{"mystery", "one", "TOV", "unknown", "two"}));
    EXPECT_TRUE(reports().empty());
}

TEST_F(pragma_lines, an_unknown_word_from_a_macro_is_read_again_with_its_namespace)
{
    cpp_add_deferred_pragma(engine, "ns", "known", 1, false, true);
    cpp_get_callback_set(engine)->on_unknown_pragma = [](cpp_engine* e, location_t) { record_rest(e); };
    // The lookup expands U and fails on "unknown". The hook then gets the namespace followed by
    // the expanded words, not U itself.
    run("#define U unknown two\n#pragma ns U\n");
    EXPECT_EQ(seen(), (std::vector<std::string>{"ns", "unknown", "two"}));
}

TEST_F(pragma_lines, unknown_pragmas_without_a_hook_are_dropped)
{
    EXPECT_EQ(run("#pragma mystery\nx\n"), "x");
    EXPECT_TRUE(reports().empty());
}

}  // namespace
