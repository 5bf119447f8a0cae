// How the engine's life cycle and token stream meet the macro layer.
#include "macro_fixture.h"

#include "macros/macro_expansion.h"

#include <gtest/gtest.h>

namespace {

class macro_engine_test : public macro_fixture {};

TEST_F(macro_engine_test, wrap_up_reports_unused_macros_when_asked)
{
    engine->options.warn_unused_macro = 1;
    ASSERT_TRUE(define("UNUSED 1"));
    ASSERT_TRUE(define("USED 2"));
    EXPECT_EQ(expand("USED"), "2");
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
    while (first->kind == CPP_PADDING)
        first = cpp_next_token(engine);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cpp_token_text(engine, first))), "1");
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
