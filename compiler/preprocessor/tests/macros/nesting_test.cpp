// Invocations nested in one another's arguments, f(f(f(...))): the work
// grows with the depth, not its square, and a depth beyond the stack is an
// error, not a crash.

#include "macro_fixture.h"

#include <pthread.h>

namespace {

std::string nested_call(const char* name, unsigned depth, const char* innermost)
{
    std::string call;
    for (unsigned i = 0; i < depth; ++i)
        call.append(name).append("(");
    call += innermost;
    call.append(depth, ')');
    return call;
}

class nesting_test : public macro_fixture {
public:
    std::string expand_text(const std::string& text) { return expand(text); }

protected:
    // Argument tokens read one at a time to expand f nested depth times
    // around the innermost text.
    std::uint64_t tokens_read_for(unsigned depth, const char* innermost)
    {
        select(LANG_VAM_C17);
        EXPECT_TRUE(define("f(x) x"));
        EXPECT_EQ(expand(nested_call("f", depth, innermost)), innermost);
        EXPECT_EQ(report_texts(), "");
        return internals()->argument_tokens_read;
    }
};

TEST_F(nesting_test, each_argument_token_is_read_once_not_once_a_level)
{
    for (const char* innermost : {"1", "( a , ( b ) )"}) {
        const std::uint64_t shallow = tokens_read_for(500, innermost);
        const std::uint64_t deep = tokens_read_for(1500, innermost);
        EXPECT_LT(deep, 4 * shallow) << shallow << " tokens read at depth 500, " << deep << " at 1500";
    }
}

TEST_F(nesting_test, groups_passed_over_expand_as_when_read)
{
    const expansion_case cases[] = {
        // A macro being expanded keeps its name from expanding inside the
        // groups of its own arguments.
        {{"f(x) x", "q f(q f(q f(q (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17))))"},
         "f(f(f(q)))",
         "q q q ( 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 12 , 13 , 14 , 15 , 16 , 17 )"},
        // Pasted and stringified operands inside long groups.
        {{"f(x) x", "g(a, b) b a", "P(a) a ## 1", "S(a) #a"},
         "f(g((1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13), f(P(x) "
         "S(f(f(f(f(f(f(f(f(f(f(f(f(f(f(f(f(y))))))))))))))))))))",
         "x1 \"f(f(f(f(f(f(f(f(f(f(f(f(f(f(f(f(y))))))))))))))))\" ( 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 12 "
         ", "
         "13 )"},
    };
    expect_expansions(cases, LANG_VAM_C17);
}

struct deep_expansion {
    nesting_test* test;
    std::string call;
    std::string result;
};

TEST_F(nesting_test, nesting_beyond_the_stack_is_an_error)
{
    ASSERT_TRUE(define("f(x) x"));
    // 20,000 levels take several MiB of stack: a thread of 1 MiB runs out.
    deep_expansion run{this, nested_call("f", 20000, "1"), {}};
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1 << 20), 0);
    pthread_t thread;
    auto body = [](void* data) -> void* {
        auto* expansion = static_cast<deep_expansion*>(data);
        expansion->result = expansion->test->expand_text(expansion->call);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(reports().size(), 1u) << report_texts();
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
    EXPECT_EQ(reports()[0].text.rfind("macro invocations nested too deeply in macro arguments (", 0), 0u)
        << reports()[0].text;
    EXPECT_EQ(run.result, "");
}

}  // namespace
