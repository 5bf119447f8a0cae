// Conditional groups: which groups are taken, their errors, include guards
// and conditionals left open.

#include "directives/directive_fixture.h"

namespace {

using conditional_groups = directive_fixture;

struct group_case {
    const char* text;
    const char* output;
};

class taken_groups : public directive_fixture, public ::testing::WithParamInterface<group_case> {
protected:
    void SetUp() override
    {
        directive_fixture::SetUp();
        // One of the cases uses #assert, whose deprecation warning would break the check that
        // nothing is reported.
        engine->options.warn_deprecated = 0;
    }
};

TEST_P(taken_groups, give_their_text)
{
    EXPECT_EQ(run(GetParam().text), GetParam().output);
    EXPECT_TRUE(reports().empty());
}

// A conditional nested in a skipped group must not come to life: in the sixth case A is undefined,
// so the inner #else gives no x and the outer #else gives y. A true #elif after a taken group is
// skipped as well, as in the case starting with 1 + 1 == 2, which gives only a.
INSTANTIATE_TEST_SUITE_P(
    conditionals, taken_groups,
    ::testing::Values(group_case{"#define A\n#ifdef A\na\n#else\nb\n#endif\n", "a"},
                      group_case{"#ifdef A\na\n#else\nb\n#endif\n", "b"}, group_case{"#ifndef A\na\n#endif\n", "a"},
                      group_case{"#define A\n#ifndef A\na\n#elifdef A\nb\n#elifndef A\nc\n#endif\n", "b"},
                      group_case{"#ifdef A\na\n#elifndef B\nb\n#else\nc\n#endif\n", "b"},
                      group_case{"#ifdef A\n#ifdef B\n#else\nx\n#endif\n#else\ny\n#endif\n", "y"},
                      group_case{"#define A\n#ifdef A\n#ifdef B\nx\n#else\ny\n#endif\n#endif\n", "y"},
                      group_case{"#ifdef A\n#elifdef B\n#else\n#ifdef C\n#else\nz\n#endif\n#endif\n", "z"},
                      group_case{"#if 1 + 1 == 2\na\n#elif 1\nb\n#endif\n", "a"},
                      group_case{"#define N 3\n#if N < 2\na\n#elif N > 2\nb\n#else\nc\n#endif\n", "b"},
                      group_case{"#if 0\n#if 1\nx\n#elif 1\ny\n#endif\n#elif defined N\nn\n#else\ne\n#endif\n", "e"},
                      group_case{"#assert cpu(vax)\n#if #cpu(vax) && !#cpu(arm)\nv\n#endif\n", "v"}));

TEST_F(conditional_groups, misplaced_else_and_endif)
{
    // The first three directives stand outside any conditional and give one message each. The
    // repeated #else gives two, the second pointing back to the opening #ifdef.
    run("#else\n#endif\n#elif 1\n#ifdef A\n#else\n#else\n#endif\n");
    const std::vector<std::string> expected{"#else without #if", "#endif without #if", "#elif without #if",
                                            "#else after #else", "the conditional began here"};
    EXPECT_EQ(messages(), expected);
}

TEST_F(conditional_groups, elifdef_after_else)
{
    run("#ifdef A\n#else\n#elifdef B\n#endif\n");
    const std::vector<std::string> expected{"#elifdef after #else", "the conditional began here"};
    EXPECT_EQ(messages(), expected);
}

TEST_F(conditional_groups, text_after_endif_warns_only_when_asked)
{
    run("#ifdef A\n#else B\n#endif A\n");
    EXPECT_EQ(reports(), (std::vector<recorded_report>{
                             {CPP_LEVEL_PEDWARN, CPP_WARN_ENDIF_LABELS, "extra tokens at end of #else directive"},
                             {CPP_LEVEL_PEDWARN, CPP_WARN_ENDIF_LABELS, "extra tokens at end of #endif directive"}}));
    // A new engine also empties the report list. The option belongs to the engine, so it has to be
    // set after this call.
    make_engine(LANG_VAM_C17);
    engine->options.warn_endif_text = 0;
    run("#ifdef A\n#endif A\n");
    EXPECT_TRUE(reports().empty());
}

TEST_F(conditional_groups, elifdef_is_unknown_in_strict_c17)
{
    make_engine(LANG_ISO_C17);
    // #elifdef appears once after a skipped group and once after a taken one, and just one of the
    // two is reported.
    run("#ifdef A\n#elifdef B\n#endif\n#define A\n#ifdef A\n#elifdef B\n#endif\n");
    EXPECT_EQ(messages(), std::vector<std::string>{"invalid preprocessing directive #elifdef"});
}

TEST_F(conditional_groups, elifdef_extension_warns_only_when_its_group_is_taken)
{
    engine->options.pedantic = 1;
    // With nothing defined, #elifdef B is passed over silently and #elifndef C takes its group, so
    // only the latter is reported.
    EXPECT_EQ(run("#ifdef A\n#elifdef B\nb\n#elifndef C\nc\n#endif\n"), "c");
    EXPECT_EQ(reports(), (std::vector<recorded_report>{
                             {CPP_LEVEL_PEDWARN, CPP_WARN_NONE, "#elifndef before C2X is a TOV extension"}}));
}

TEST_F(conditional_groups, a_file_wrapped_in_ifndef_names_its_guard)
{
    // The tokens of int x; clear guard_valid in read_all, so the 1 checked below was set after
    // them. Blank lines around the conditional do not spoil the guard.
    run("\n#ifndef G\n#define G\nint x;\n#endif\n\n");
    EXPECT_EQ(internals()->guard_macro, lookup("G"));
    EXPECT_EQ(internals()->guard_valid, 1);
}

TEST_F(conditional_groups, a_negated_defined_test_names_the_guard_too)
{
    run("#if !defined(G)\n#define G\n#endif\n");
    EXPECT_EQ(internals()->guard_macro, lookup("G"));
    EXPECT_EQ(internals()->guard_valid, 1);
}

TEST_F(conditional_groups, text_before_the_conditional_gives_no_guard)
{
    // The tokens of int y; clear guard_valid before #ifndef is reached, so G is not recorded.
    run("int y;\n#ifndef G\n#endif\n");
    EXPECT_EQ(internals()->guard_macro, nullptr);
}

TEST_F(conditional_groups, open_conditionals_are_reported_innermost_first)
{
    run("#ifdef A\n#ifndef B\n");
    // Reading to the end leaves the buffer in place, so its open conditionals can still be
    // reported; B was opened last and comes first.
    report_unterminated_conditionals(engine, internals()->buffer);
    const std::vector<std::string> expected{"unterminated #ifndef", "unterminated #ifdef"};
    EXPECT_EQ(messages(), expected);
}

}  // namespace
