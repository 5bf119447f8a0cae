// "#assert", "#unassert" and the predicate test.

#include "directives/directive_fixture.h"

#include "buffers/buffers.h"
#include "lines/source_lines.h"
#include "preprocessor/macro_def.h"

namespace {

// The directives are deprecated; the tests leave that warning out.
class assertions : public directive_fixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first because it creates the engine whose option is changed.
        directive_fixture::SetUp();
        engine->options.warn_deprecated = 0;
    }
};

// Walks the chain of answers that starts at the predicate's node. An answer keeps the pointer to
// the next one in its params field, hence the cast; a predicate with no answers left has a null
// macro and counts 0.
unsigned answer_count(const ident_node* predicate)
{
    unsigned count = 0;
    for (const macro_def* answer = predicate->value.macro; answer != nullptr;
         answer = reinterpret_cast<const macro_def*>(answer->params))
        ++count;
    return count;
}

TEST_F(assertions, answers_are_added_once_and_removed)
{
    // The second machine(vax) is reported and not stored, while machine( pdp 11 ) is a different
    // answer, so two remain. The node is looked up with a leading "#", which keeps predicates
    // apart from macros of the same name.
    run("#assert machine(vax)\n#assert machine(vax)\n#assert machine( pdp 11 )\n");
    EXPECT_EQ(messages(), std::vector<std::string>{"\"machine\" re-asserted"});
    EXPECT_EQ(answer_count(lookup("#machine")), 2u);
}

TEST_F(assertions, unassert_one_answer_or_all)
{
    run("#assert m(a)\n#assert m(b)\n#unassert m(a)\n");
    EXPECT_EQ(answer_count(lookup("#m")), 1u);
    // Without an answer in parentheses the whole predicate is cleared, so m(b) goes as well.
    cpp_unassert_text(engine, "m");
    EXPECT_EQ(answer_count(lookup("#m")), 0u);
    EXPECT_TRUE(reports().empty());
}

struct assertion_error {
    const char* text;
    const char* message;
};

class assertion_errors : public assertions, public ::testing::WithParamInterface<assertion_error> {};

TEST_P(assertion_errors, are_reported)
{
    run(GetParam().text);
    EXPECT_EQ(messages(), std::vector<std::string>{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(conditionals, assertion_errors,
                         ::testing::Values(assertion_error{"#assert\n", "assertion without predicate"},
                                           assertion_error{"#assert 1(x)\n", "predicate must be an identifier"},
                                           assertion_error{"#assert p(x\n", "missing ')' to complete answer"},
                                           assertion_error{"#assert p()\n", "predicate's answer is empty"},
                                           assertion_error{"#assert p\n", "missing '(' after predicate"},
                                           assertion_error{"#unassert p x\n", "missing '(' after predicate"}));

// The predicate test reads the rest of a directive line.
class predicate_test : public directive_fixture {
protected:
    // 1 or 0 as the test answers, -1 when it failed.
    int test(const std::string& line)
    {
        // The line gets a newline to end the directive and a NUL that the size passed on leaves
        // out: "cpu" makes five bytes and a size of 4.
        std::vector<unsigned char> text(line.begin(), line.end());
        text.push_back('\n');
        text.push_back('\0');
        push_source_buffer(engine, text.data(), text.size() - 1, true);
        start_directive(engine);
        _cpp_normalize_line(engine);
        int value = -1;
        const bool failed = test_assertion(engine, &value);
        close_directive(engine, true);
        pop_source_buffer(engine);
        return failed ? -1 : value;
    }
};

TEST_F(predicate_test, answers_and_predicates)
{
    open("");
    // "cpu=vax" stores the answer vax. A bare "cpu" then holds because an answer exists, an
    // unknown predicate is 0 and not an error, and "3" fails as it is no identifier.
    cpp_assert_text(engine, "cpu=vax");
    EXPECT_EQ(test("cpu(vax)"), 1);
    EXPECT_EQ(test("cpu"), 1);
    EXPECT_EQ(test("cpu(arm)"), 0);
    EXPECT_EQ(test("os"), 0);
    EXPECT_EQ(test("3"), -1);
}

}  // namespace
