// Recognising directive lines: unknown and null directives, the line given
// back as text, the checks every directive gets, macro names.

#include "directives/directive_fixture.h"

#include "diagnostics/annotated_location.h"

namespace {

using recognition = directive_fixture;

// Answers only one case: the word "defien" with "define" among the candidates. The list ends at a
// null pointer, and another word, or a list without "define", yields null, meaning no suggestion.
const char* suggest_define(cpp_engine*, const char* text, const char* const* candidates)
{
    for (; *candidates != nullptr; ++candidates)
        if (std::strcmp(text, "defien") == 0 && std::strcmp(*candidates, "define") == 0)
            return *candidates;
    return nullptr;
}

TEST_F(recognition, unknown_directive_is_an_error_and_the_line_is_dropped)
{
    // The unknown directive leaves nothing in the output, not even an empty line, while the text
    // line after it is kept.
    EXPECT_EQ(run("#foo bar\nx\n"), "x");
    EXPECT_EQ(reports(),
              (std::vector<recorded_report>{{CPP_LEVEL_ERROR, CPP_WARN_NONE, "invalid preprocessing directive #foo"}}));
}

TEST_F(recognition, unknown_directive_names_the_suggestion_of_the_hook)
{
    // The lambda below has no captures, as it must convert to a plain function pointer, so it can
    // reach this string only because it is static. Static data outlives one run of the test, hence
    // the clear.
    static std::string fixit_text;
    fixit_text.clear();
    cpp_get_callback_set(engine)->suggest_name = suggest_define;
    engine->on_diagnostic = [](cpp_engine* e, cpp_diagnostic_level level, cpp_warning_reason reason,
                               annotated_location* where, const char* message, va_list* arguments) {
        // A report may come without a location, so the pointer is tested first. The fix-it text is
        // taken by its length and copied, since it need not be usable once the hook returns.
        if (where != nullptr && where->fixit_count() == 1)
            fixit_text.assign(where->fixit_at(0)->text, where->fixit_at(0)->length);
        // Hands the report on to the recording hook; this lambda took its place, and messages()
        // would otherwise miss the report.
        return record_report(e, level, reason, where, message, arguments);
    };
    global_line_maps = &maps;  // fix-its are placed through the client's line maps
    run("#defien X\n");
    // The pointer is global and would otherwise still refer to this test's maps when a later test
    // runs.
    global_line_maps = nullptr;
    EXPECT_EQ(messages(), std::vector<std::string>{"invalid preprocessing directive #defien; did you mean #define?"});
    EXPECT_EQ(fixit_text, "define");
}

TEST_F(recognition, null_directive_and_unknown_names_in_skipped_groups_are_silent)
{
    // A lone "#" does nothing. "#foo" would be an error in live text, but here it sits inside "#if
    // 0", where unknown names are skipped, so "y" is the only output.
    EXPECT_EQ(run("#\n#if 0\n#foo\n#endif\ny\n"), "y");
    EXPECT_TRUE(reports().empty());
}

TEST_F(recognition, assembler_hands_unknown_lines_and_numbers_on_as_text)
{
    make_engine(LANG_ASSEMBLER);
    // The expected text is no byte copy of the input: "#bar" comes back as "# bar", with a blank
    // after the hash. Neither line is an error, unlike in the C test above.
    EXPECT_EQ(run("# 1 foo\n#bar\n"), "# 1 foo\n# bar");
    EXPECT_TRUE(reports().empty());
}

TEST_F(recognition, preprocessed_input_runs_only_unindented_preprocessed_directives)
{
    engine->options.preprocessed_input = 1;
    EXPECT_EQ(run(" #define X\n#if 1\n#define Y 2\n#pragma TOV warning \"p\"\n"), "# define X\n# if 1");
    // definition() answers "-" for a name that has no macro, so this shows that the indented line
    // did not run.
    EXPECT_EQ(definition("X"), "-");
    EXPECT_EQ(definition("Y"), "Y 2");
    EXPECT_EQ(messages(), std::vector<std::string>{"p"});
}

TEST_F(recognition, extensions_warn_when_pedantic_or_deprecated)
{
    engine->options.pedantic = 1;
    run("#ident \"v\"\n");
    EXPECT_EQ(reports(),
              (std::vector<recorded_report>{{CPP_LEVEL_PEDWARN, CPP_WARN_NONE, "#ident is a TOV extension"}}));
    // Switches to another engine for the deprecation case. The list expected afterwards holds just
    // the two new reports, without the one from #ident.
    make_engine(LANG_VAM_C17);
    run("#assert a(b)\n#unassert a\n");
    EXPECT_EQ(reports(), (std::vector<recorded_report>{
                             {CPP_LEVEL_WARNING, CPP_WARN_DEPRECATED, "#assert is a deprecated TOV extension"},
                             {CPP_LEVEL_WARNING, CPP_WARN_DEPRECATED, "#unassert is a deprecated TOV extension"}}));
}

TEST_F(recognition, line_marker_style_is_pedantic)
{
    engine->options.pedantic = 1;
    // This form has the number right after the hash, without the word "line"; under pedantic that
    // style is reported although the marker is otherwise well formed.
    run("# 7 \"m.c\"\n");
    EXPECT_EQ(messages(), std::vector<std::string>{"style of line directive is a TOV extension"});
}

TEST_F(recognition, traditional_advice)
{
    engine->options.warn_traditional = 1;
    run(" #define A\n#elif\n#pragma x\n");
    const std::vector<std::string> expected{"traditional C ignores #define with the # indented",
                                            "suggest not using #elif in traditional C", "#elif without #if",
                                            "suggest hiding #pragma from traditional C with an indented #"};
    EXPECT_EQ(messages(), expected);
}

TEST_F(recognition, extra_tokens_after_a_directive)
{
    // X is undefined by then, so the #ifdef opens a skipped group; the extra token is still
    // reported for it, and #endif closes the group so that no report of an open conditional is
    // added.
    run("#undef X Y\n#ifdef X Y\n#endif\n");
    const std::vector<std::string> expected{"extra tokens at end of #undef directive",
                                            "extra tokens at end of #ifdef directive"};
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
}

// One row of the parameterised test: a directive line and the single message it must give.
struct bad_name_case {
    const char* line;
    const char* message;
};

// Joins the engine fixture with gtest's parameter interface, which TEST_P needs for GetParam().
class macro_name_errors : public directive_fixture, public ::testing::WithParamInterface<bad_name_case> {};

TEST_P(macro_name_errors, are_reported)
{
    // The row with "and" needs C++, where that word is an operator; in C it is an ordinary
    // identifier and could be defined.
    make_engine(LANG_VAM_CXX17);
    run(GetParam().line);
    EXPECT_EQ(messages(), std::vector<std::string>{GetParam().message});
}

// The rows cover a missing name, a token that is no identifier, the reserved word "defined" and a
// named operator.
INSTANTIATE_TEST_SUITE_P(
    directives, macro_name_errors,
    ::testing::Values(bad_name_case{"#define\n", "no macro name given in #define directive"},
                      bad_name_case{"#undef 3\n", "macro names must be identifiers"},
                      bad_name_case{"#define defined\n", "\"defined\" cannot be used as a macro name"},
                      bad_name_case{"#define and 1\n",
                                    "\"and\" cannot be used as a macro name as it is an operator in C++"}));

TEST_F(recognition, define_and_undef_tell_the_client)
{
    // Shared by the two hooks below, which are plain function pointers and cannot capture a local
    // vector.
    static std::vector<std::string> events;
    events.clear();
    cpp_callback_set* hooks = cpp_get_callback_set(engine);
    hooks->on_define = [](cpp_engine*, location_t, ident_node* node) {
        events.push_back(std::string("+") + node_name(node));
    };
    hooks->on_undef = [](cpp_engine*, location_t, ident_node* node) {
        events.push_back(std::string("-") + node_name(node));
    };
    // B was never defined, yet its #undef is passed to the client too, so on_undef must not be
    // taken as proof that a macro existed.
    run("#define A 1\n#undef A\n#undef B\n");
    EXPECT_EQ(events, (std::vector<std::string>{"+A", "-A", "-B"}));
    EXPECT_EQ(definition("A"), "-");
}

TEST_F(recognition, undefining_a_builtin_warns)
{
    // __FILE__ has to be entered as a builtin first; the warning depends on the name being one
    // when #undef meets it.
    cpp_define_builtins(engine, 1);
    run("#undef __FILE__\n");
    EXPECT_EQ(reports(), (std::vector<recorded_report>{
                             {CPP_LEVEL_WARNING, CPP_WARN_BUILTIN_MACRO_REDEFINED, "undefining \"__FILE__\""}}));
}

TEST_F(recognition, error_and_warning_directives_report)
{
    // The rest of the line is quoted as written: macros stay unexpanded.
    run("#define HERE there\n#error stop  HERE(1,2)\n#warning careful\n#error\nx\n");
    // A fatal check, because the lines below index the vector and would read past its end if a
    // report were missing.
    ASSERT_EQ(reports().size(), 3u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
    // The two blanks after "stop" shrink to one, while HERE(1,2) is kept as written, although HERE
    // is a macro at this point.
    EXPECT_EQ(reports()[0].text, "#error stop HERE(1,2)");
    EXPECT_EQ(reports()[1].level, CPP_LEVEL_WARNING_SYSHDR);
    // #warning carries a reason of its own, so it can be told apart from other warnings.
    EXPECT_EQ(reports()[1].reason, CPP_WARN_WARNING_DIRECTIVE);
    EXPECT_EQ(reports()[1].text, "#warning careful");
    // With no text after the directive, the message still ends with the blank that follows the
    // name.
    EXPECT_EQ(reports()[2].text, "#error ");
}

TEST_F(recognition, warning_directive_before_c2x_is_an_extension)
{
    engine->options.pedantic = 1;
    run("#warning w\n");
    // One line gives two reports: the extension notice comes first, then the warning itself. Only
    // the first is compared here.
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0],
              (recorded_report{CPP_LEVEL_PEDWARN, CPP_WARN_NONE, "#warning before C2X is a TOV extension"}));
}

TEST_F(recognition, ident_passes_the_string_to_the_client)
{
    static std::string seen;
    seen.clear();
    cpp_get_callback_set(engine)->on_ident = [](cpp_engine* e, location_t, const pp_token* text) {
        seen = reinterpret_cast<const char*>(cpp_token_text(e, text));
    };
    run("#ident \"v1\"\n#sccs 3\n");
    // The value keeps its quotes because the hook stores the token's spelling. It is still the
    // text from #ident, since "3" is no string and #sccs fails without calling the hook.
    EXPECT_EQ(seen, "\"v1\"");
    EXPECT_EQ(messages(), std::vector<std::string>{"invalid #sccs directive"});
}

}  // namespace
