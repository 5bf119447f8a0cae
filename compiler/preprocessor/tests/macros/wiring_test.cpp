// How the engine's life cycle and token stream meet the macro layer.
#include "macro_fixture.h"

#include "macros/macro_expansion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class macro_engine_test : public macro_fixture {};

TEST_F(macro_engine_test, wrap_up_reports_unused_macros_when_asked)
{
    engine->options.warn_unused_macro = 1;
    ASSERT_TRUE(define("UNUSED 1"));
    ASSERT_TRUE(define("USED 2"));
    EXPECT_EQ(expand("USED"), "2");
    // The expansion above marks USED as used. Clearing the list leaves only what cpp_wrap_up
    // itself reports to be counted.
    recorded_reports().clear();
    cpp_wrap_up(engine, nullptr);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_UNUSED_MACROS);
    EXPECT_EQ(reports()[0].text, "macro \"UNUSED\" is not used");
}

TEST_F(macro_engine_test, wrap_up_is_silent_about_unused_macros_by_default)
{
    ASSERT_TRUE(define("UNUSED 1"));
    cpp_wrap_up(engine, nullptr);
    EXPECT_TRUE(reports().empty());
}

// Freed while a nested expansion is open: the contexts' storage goes back
// with them (a leak checker run over this test sees none) and the nodes are
// enabled before the identifier table goes.
TEST_F(macro_engine_test, an_engine_freed_mid_expansion_releases_its_contexts)
{
    ASSERT_TRUE(define("INNER a b c"));
    ASSERT_TRUE(define("OUTER(x) x INNER x"));
    push_text("OUTER(1) tail");
    const pp_token* first = cpp_next_token(engine);
    // Padding tokens may come before the argument's 1 and have to be skipped.
    while (first->kind == CPP_PADDING)
        first = cpp_next_token(engine);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cpp_token_text(engine, first))), "1");
    // Only the first 1 of OUTER's body has been read; INNER and the second x are still to come, so
    // close has open expansions to release.
    EXPECT_NE(internals()->context, &internals()->base_context);
    close();
    EXPECT_EQ(engine, nullptr);
}

// Only the module messages count here: the rest of the line is read as the
// client would read it.
struct module_case {
    const char* definition;
    const char* line;
    const char* expected_report;
};

TEST_F(macro_engine_test, module_keywords_must_not_be_object_like_macros_in_use)
{
    const module_case cases[] = {
        {"module 1", "module m;", "module control-line \"module\" cannot be an object-like macro\n"},
        {"import x", "import <h>;", "module control-line \"import\" cannot be an object-like macro\n"},
        {"module() 1", "module m;", ""},
    };
    for (const module_case& c : cases) {
        select(LANG_ISO_CXX20);
        engine->options.module_directives = 1;
        cpp_after_options(engine);
        ASSERT_TRUE(define(c.definition)) << c.definition;
        ident_node* keyword = node(c.line[0] == 'm' ? "module" : "import");
        // Nothing has expanded the keyword yet, so its use is marked by hand: the message is for
        // macros in use. The function-like module() gets the same flag and must still draw no
        // message.
        node_add_flags(keyword, NF_USED);
        recorded_reports().clear();
        expand(c.line);
        std::string module_reports;
        for (const recorded_report& report : reports())
            if (report.text.rfind("module control-line", 0) == 0)
                module_reports += report.text + "\n";
        EXPECT_EQ(module_reports, c.expected_report) << c.line;
    }
}

}  // namespace

namespace {

class line_text_test : public macro_fixture {
protected:
    // Returns what cpp_line_to_text makes of the line. That text has to be released with free, so
    // it is copied into a string first, and the pushed buffer is popped before the next call
    // pushes its own. A null name gives no prefix; "error" puts "#error " in front.
    std::string line_text(const std::string& line, const char* name)
    {
        push_text(line);
        char* text = cpp_line_to_text(engine, name);
        std::string result = text;
        std::free(text);
        pop_source_buffer(engine);
        return result;
    }
};

TEST_F(line_text_test, the_rest_of_the_line_is_expanded_and_spaced_as_written)
{
    ASSERT_TRUE(define("PAIR a  b"));
    ASSERT_TRUE(define("CALL(x) [x]"));
    // Runs of blanks shrink to one and no blank is added: nothing appears around the comma in
    // PAIR,PAIR, and the blanks in CALL( 1 ) vanish because they only surround the argument.
    EXPECT_EQ(line_text("x  PAIR,PAIR CALL( 1 )", nullptr), "x a b,a b [1]");
    EXPECT_EQ(line_text("PAIR", "error"), "#error a b");
    EXPECT_EQ(line_text("", "warning"), "#warning ");
}

TEST_F(line_text_test, long_lines_grow_the_text)
{
    std::string line;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        line += "+ ";
        expected += i ? " +" : "+";
    }
    // 200 plus signs with single blanks between them make 399 characters; the trailing blank is
    // dropped.
    EXPECT_EQ(line_text(line, nullptr), expected);
}

TEST_F(line_text_test, printing_a_line_ends_it_with_a_newline)
{
    ASSERT_TRUE(define("PAIR a  b"));
    push_text("f( PAIR )");
    char* buffer = nullptr;
    std::size_t size = 0;
    // open_memstream sets buffer and size when the stream is flushed or closed, so both are read
    // only after fclose. The memory then belongs to the test.
    std::FILE* stream = open_memstream(&buffer, &size);
    cpp_print_line(engine, stream);
    std::fclose(stream);
    EXPECT_EQ(std::string(buffer, size), "f( a b )\n");
    std::free(buffer);
    pop_source_buffer(engine);
}

}  // namespace
