// Definitions, undefinitions and assertions given by the client as text.

#include "directives/directive_fixture.h"

#include "diagnostics/charset_conversion.h"
#include "preprocessor/macro_def.h"

namespace {

using directive_text = directive_fixture;

TEST_F(directive_text, definitions_from_text)
{
    // The first "=" parts the name from the body: "A" without one gets the body 1, "B=" gets an
    // empty body, and "C=x=y" keeps "x=y". _cpp_define_internal instead takes the form used after
    // #define, with a blank and no "=".
    cpp_define_macro(engine, "A");
    cpp_define_macro(engine, "B=");
    cpp_define_macro(engine, "C=x=y");
    cpp_define_macro(engine, "F(x)=x+1");
    cpp_define_printf(engine, "N=%d", 42);
    _cpp_define_internal(engine, "I 7");
    EXPECT_EQ(definition("A"), "A 1");
    // definition() puts a blank between name and body, so an empty body leaves that blank at the
    // end.
    EXPECT_EQ(definition("B"), "B ");
    EXPECT_EQ(definition("C"), "C x=y");
    EXPECT_EQ(definition("F"), "F(x) x+1");
    EXPECT_EQ(definition("N"), "N 42");
    EXPECT_EQ(definition("I"), "I 7");
    cpp_undefine_macro(engine, "A");
    EXPECT_EQ(definition("A"), "-");
    EXPECT_TRUE(reports().empty());
}

TEST_F(directive_text, definitions_need_no_line_maps)
{
    // The third argument is the line map set, null here. This engine is built by hand, so the test
    // also sets its report hook, registers the directive names and frees it.
    cpp_engine* bare = cpp_new_engine(LANG_VAM_C17, nullptr, nullptr);
    bare->on_diagnostic = record_report;
    register_directive_names(bare);
    cpp_define_macro(bare, "B=2");
    ident_node* node = cpp_lookup(bare, reinterpret_cast<const unsigned char*>("B"), 1);
    EXPECT_EQ(node_type(node), NODE_USER_MACRO);
    cpp_free_engine(bare);
}

TEST_F(directive_text, quiet_definitions_count_as_used)
{
    engine->options.warn_unused_macro = 1;
    // The quiet forms mark the macro as used, so no unused-macro warning can come from it. The
    // option must read 1 again afterwards, as checked at the end.
    cpp_define_macro_quiet(engine, "Q=1");
    cpp_define_printf_quiet(engine, "R=%s", "2");
    EXPECT_TRUE(lookup("Q")->value.macro->used);
    EXPECT_TRUE(lookup("R")->value.macro->used);
    EXPECT_EQ(engine->options.warn_unused_macro, 1);
}

TEST_F(directive_text, assertions_from_text)
{
    // Both spellings, "=" and parentheses, add an answer to the same predicate. It is kept under
    // "#machine", apart from a macro named machine.
    cpp_assert_text(engine, "machine=vax");
    cpp_assert_text(engine, "machine(pdp)");
    const ident_node* predicate = lookup("#machine");
    ASSERT_NE(predicate->value.macro, nullptr);
    // Without an answer in the text, the whole predicate is withdrawn, so both vax and pdp go and
    // the node's value becomes null.
    cpp_unassert_text(engine, "machine");
    EXPECT_EQ(predicate->value.macro, nullptr);
    EXPECT_TRUE(reports().empty());
}

TEST_F(directive_text, execution_charset_names)
{
    // The names exist only once the converters are open; before that the query answers null.
    EXPECT_EQ(cpp_narrow_charset_name(engine), nullptr);
    cpp_open_converters(engine);
    EXPECT_STREQ(cpp_narrow_charset_name(engine), "UTF-8");
    // No wide charset is named, so the name follows from the width and byte order of wchar_t: the
    // engine's defaults of 32 bits and big-endian give UTF-32BE.
    EXPECT_STREQ(cpp_wide_charset_name(engine), "UTF-32BE");
}

TEST_F(directive_text, callback_set_is_copied_whole)
{
    // The empty braces make the hooks that are not set null; without them the struct would hold
    // indeterminate pointers.
    cpp_callback_set hooks{};
    hooks.before_define = [](cpp_engine*) {};
    cpp_set_callback_set(engine, &hooks);
    EXPECT_EQ(cpp_get_callback_set(engine)->before_define, hooks.before_define);
}

}  // namespace
