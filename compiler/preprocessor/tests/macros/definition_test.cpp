/*
 * Covers the life of a macro definition: parsing, redefinition, rendering as text, reports on
 * unused names and removal. Texts go through the fixture's define(), which returns whether a
 * definition was installed, and the outcome is read from the recorded reports, the identifier's
 * node or a later expansion. Reports pile up within one engine, so tests that count them either
 * start a fresh engine or clear the record first.
 */
#include "macro_fixture.h"

#include <vector>

namespace {

class definition_test : public macro_fixture {};

// The second text is the expected report for malformed definitions, and the expected rendering
// where definitions are turned back into text.
struct error_case {
    const char* definition;
    const char* message;
};

TEST_F(definition_test, malformed_definitions_report_once_and_install_nothing)
{
    const error_case cases[] = {
        {"X(a,) a", "expected parameter name, found \")\""},
        {"X(a", "expected ')' before end of line"},
        {"X(", "expected parameter name before end of line"},
        {"X(a,", "expected parameter name before end of line"},
        {"X(... , a)", "expected ')' after \"...\""},
        {"X(a b)", "expected ',' or ')', found \"b\""},
        {"X(1)", "expected parameter name, found \"1\""},
        {"X(a, a)", "duplicate macro parameter \"a\""},
        {"X ## y", "'##' cannot appear at either end of a macro expansion"},
        {"X(y) y ##", "'##' cannot appear at either end of a macro expansion"},
        {"X(y) #z", "'#' is not followed by a macro parameter"},
        {"X(y) #", "'#' is not followed by a macro parameter"},
    };
    for (const error_case& c : cases) {
        // A fresh engine also empties the record, so the count below belongs to one case.
        select(LANG_VAM_C17);
        // Several cases use "a" as a parameter. Making it a macro first shows whether its meaning,
        // taken over while the definition is parsed, comes back after a failure.
        ASSERT_TRUE(define("a 1"));
        EXPECT_FALSE(define(c.definition)) << c.definition;
        ASSERT_EQ(reports().size(), 1u) << c.definition;
        EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
        EXPECT_EQ(reports()[0].text, c.message);
        EXPECT_FALSE(node_is_macro(node("X"))) << c.definition;
        // Parameter names get their meaning back.
        EXPECT_EQ(node_type(node("a")), NODE_USER_MACRO);
        EXPECT_EQ(node_type(node("y")), NODE_PLAIN);
    }
}

TEST_F(definition_test, a_failed_redefinition_keeps_the_old_one)
{
    ASSERT_TRUE(define("X 1"));
    // The fault is found in the parameter list, before anything is installed, so the node still
    // holds the first definition.
    EXPECT_FALSE(define("X(a, a) 2"));
    EXPECT_EQ(expand("X"), "1");
}

TEST_F(definition_test, assembler_keeps_a_lone_hash)
{
    select(LANG_ASSEMBLER);
    // In C this would fail because z is no parameter. In assembler text "#" may mean something
    // else, so it is kept as an ordinary token.
    ASSERT_TRUE(define("X(y) #z y"));
    EXPECT_EQ(expand("X(1)"), "# z 1");
    EXPECT_TRUE(reports().empty());
}

TEST_F(definition_test, white_space_after_the_name)
{
    struct white_case {
        cpp_language language;
        const char* definition;
        cpp_diagnostic_level level;
        const char* message;
    };
    // The level depends on both the language and the character: in C89 "@" is a pedwarn while "+"
    // is just a warning, and from C99 and C++11 on "+" is a pedwarn too.
    const white_case cases[] = {
        {LANG_ISO_C89, "P@", CPP_LEVEL_PEDWARN, "missing whitespace after the macro name"},
        {LANG_ISO_C89, "P+", CPP_LEVEL_WARNING, "missing whitespace after the macro name"},
        {LANG_ISO_C99, "P+", CPP_LEVEL_PEDWARN, "ISO C99 requires whitespace after the macro name"},
        {LANG_ISO_CXX11, "P+", CPP_LEVEL_PEDWARN, "ISO C++11 requires whitespace after the macro name"},
    };
    for (const white_case& c : cases) {
        select(c.language);
        ASSERT_TRUE(define(c.definition));
        ASSERT_EQ(reports().size(), 1u) << c.definition;
        EXPECT_EQ(reports()[0].level, c.level);
        EXPECT_EQ(reports()[0].text, c.message);
        // The name is one letter long, so skipping one character leaves the body, "+" or "@". The
        // definition is installed in spite of the report.
        EXPECT_EQ(expand("P"), c.definition + 1);
    }
}

TEST_F(definition_test, redefinitions_warn_only_when_they_differ)
{
    ASSERT_TRUE(define("A 1"));
    ASSERT_TRUE(define("A 1"));
    // The amount of white space does not count, just whether there is any.
    ASSERT_TRUE(define("A   1"));
    ASSERT_TRUE(define("F(x) #x"));
    ASSERT_TRUE(define("F(x) #x"));
    EXPECT_TRUE(reports().empty());

    ASSERT_TRUE(define("A 2"));
    // Differences that change no expansion still count: a space after "#", another parameter name,
    // or a space missing between "+" and 2.
    ASSERT_TRUE(define("F(x) # x"));
    ASSERT_TRUE(define("G(x) x"));
    ASSERT_TRUE(define("G(y) y"));
    ASSERT_TRUE(define("H 1 + 2"));
    ASSERT_TRUE(define("H 1 +2"));
    // A, F, G and H each differ once, and each difference gives a pedwarn followed by a note: 4
    // times 2 is 8. The even indexes are therefore the pedwarns.
    ASSERT_EQ(reports().size(), 8u);
    for (unsigned i = 0; i < 8; i += 2) {
        EXPECT_EQ(reports()[i].level, CPP_LEVEL_PEDWARN);
        EXPECT_EQ(reports()[i + 1].level, CPP_LEVEL_NOTE);
        EXPECT_EQ(reports()[i + 1].text, "this is the location of the previous definition");
    }
    EXPECT_EQ(reports()[0].text, "\"A\" redefined");
    EXPECT_EQ(reports()[2].text, "\"F\" redefined");
    EXPECT_EQ(reports()[4].text, "\"G\" redefined");
    EXPECT_EQ(reports()[6].text, "\"H\" redefined");
    EXPECT_EQ(expand("A"), "2");
}

TEST_F(definition_test, reserved_stdc_names_always_warn)
{
    ASSERT_TRUE(define("__STDC_FOO 1"));
    ASSERT_TRUE(define("__STDC_LIMIT_MACROS"));
    ASSERT_TRUE(define("__STDC_LIMIT_MACROS"));
    EXPECT_TRUE(reports().empty());
    // An identical redefinition is silent for ordinary names and for __STDC_LIMIT_MACROS, but not
    // for this one.
    ASSERT_TRUE(define("__STDC_FOO 1"));
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0].text, "\"__STDC_FOO\" redefined");
}

TEST_F(definition_test, redefining_a_built_in_warns_without_a_note)
{
    cpp_define_builtins(engine, 1);
    ASSERT_TRUE(define("__TIME__ 7"));
    // A built-in has no earlier definition in a source text to point to, so the pedwarn stands
    // alone.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_BUILTIN_MACRO_REDEFINED);
    EXPECT_EQ(reports()[0].text, "\"__TIME__\" redefined");
    EXPECT_EQ(expand("__TIME__"), "7");
}

TEST_F(definition_test, conditional_macros_are_redefined_silently)
{
    ASSERT_TRUE(define("C 1"));
    node_add_flags(node("C"), NF_CONDITIONAL);
    ASSERT_TRUE(define("C 2"));
    EXPECT_TRUE(reports().empty());
    // The new definition is an ordinary one. If the flag survived, the name would expand just when
    // a client asks for it.
    EXPECT_FALSE(node_has_flag(node("C"), NF_CONDITIONAL));
}

TEST_F(definition_test, unused_macros_of_the_main_file_are_reported)
{
    engine->options.warn_unused_macro = 1;
    ASSERT_TRUE(define("U 1"));
    ASSERT_TRUE(define("V 1"));
    EXPECT_EQ(expand("V"), "1");
    // Replacing a definition is the last chance to report it. U was never expanded and is
    // reported; V was, so it is not.
    ASSERT_TRUE(define("U 1"));
    ASSERT_TRUE(define("V 1"));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_UNUSED_MACROS);
    EXPECT_EQ(reports()[0].text, "macro \"U\" is not used");

    recorded_reports().clear();
    cpp_forall_identifiers(engine, warn_if_macro_unused, nullptr);
    // The redefinitions above start out unused, V included, so the walk over the identifiers finds
    // two. Their order is not relied on: just the shared 7 characters at the start are compared.
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0].text.substr(0, 7), "macro \"");
}

TEST_F(definition_test, unused_macros_of_included_files_are_not_reported)
{
    engine->options.warn_unused_macro = 1;
    // Entering a second file moves the definition's location out of the main file, which keeps it
    // from being reported.
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, "inner.h", 1);
    linemap_begin_line(&maps, 1, 100);
    ASSERT_TRUE(define("U 1"));
    cpp_forall_identifiers(engine, warn_if_macro_unused, nullptr);
    EXPECT_TRUE(reports().empty());
}

TEST_F(definition_test, renders_definitions_as_text)
{
    // The text is rebuilt from tokens, so spacing is normalised: the space after a parameter's
    // comma goes, "# x" becomes "#x", a doubled "##" becomes one, and an empty body still leaves a
    // space after the name.
    const error_case cases[] = {
        {"SQR(x) ((x)*(x))", "SQR(x) ((x)*(x))"},
        {"V(a, ...) f(a, __VA_ARGS__)", "V(a,...) f(a, __VA_ARGS__)"},
        {"W(a...) a", "W(a...) a"},
        {"E", "E "},
        {"N() 1", "N() 1"},
        {"S(x)  # x #x", "S(x) #x #x"},
        {"P(a,b) a ## b", "P(a,b) a ## b"},
        {"X(y) a ## ## b", "X(y) a ## b"},
    };
    for (const error_case& c : cases) {
        ASSERT_TRUE(define(c.definition));
        // The name ends at the first "(" or space, so "SQR(x) ((x)*(x))" gives "SQR".
        const std::string name(c.definition, std::strcspn(c.definition, "( "));
        EXPECT_EQ(reinterpret_cast<const char*>(cpp_macro_definition_text(engine, node(name.c_str()))),
                  std::string(c.message))
            << c.definition;
    }
}

TEST_F(definition_test, names_without_a_definition_render_as_nothing)
{
    // A null pointer keeps these names apart from an empty macro, whose text is its name and a
    // space.
    for (const char* name : {"__LINE__", "plain_name"})
        EXPECT_EQ(cpp_macro_definition_text(engine, node(name)), nullptr) << name;
}

TEST_F(definition_test, traditional_stringification_is_pointed_out)
{
    engine->options.warn_traditional = 1;
    ASSERT_TRUE(define("T(arg, x) \"say arg\" 'x'"));
    // Parameters are searched for inside string and character literals, and the reports follow the
    // order of the literals in the body.
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_TRADITIONAL);
    EXPECT_EQ(reports()[0].text, "macro argument \"arg\" would be stringified in traditional C");
    EXPECT_EQ(reports()[1].text, "macro argument \"x\" would be stringified in traditional C");
}

TEST_F(definition_test, undefining_everything_leaves_plain_names)
{
    ASSERT_TRUE(define("A 1"));
    // The poison is set after the definition, so that removal has both a macro and a flag to
    // clear.
    node_add_flags(node("A"), NF_POISONED);
    cpp_undefine_all(engine);
    EXPECT_EQ(node_type(node("A")), NODE_PLAIN);
    EXPECT_FALSE(node_has_flag(node("A"), NF_POISONED));
    EXPECT_EQ(expand("A"), "A");
}

// A parameter list of n names "p0".."p<n-1>" and a call passing 0..n-1;
// the body names the last parameter.
std::string wide_definition(unsigned n)
{
    // For n = 2 the text is "W(p0,p1) p1". n must be at least 1, because n - 1 is unsigned and
    // would wrap.
    std::string text = "W(";
    for (unsigned i = 0; i < n; ++i)
        text += (i != 0 ? ",p" : "p") + std::to_string(i);
    return text + ") p" + std::to_string(n - 1);
}

std::string wide_call(unsigned n)
{
    // For n = 3 the text is "W(0,1,2)", so the last argument is n - 1.
    std::string text = "W(";
    for (unsigned i = 0; i < n; ++i)
        text += (i != 0 ? "," : "") + std::to_string(i);
    return text + ")";
}

TEST_F(definition_test, parameter_count_is_limited_to_what_the_record_holds)
{
    // 65535 is the largest value of 16 bits. Naming the last parameter in the body shows that even
    // the highest index is stored whole: arguments count from 0, so it yields 65534.
    ASSERT_TRUE(define(wide_definition(65535)));
    EXPECT_EQ(expand(wide_call(65535)), "65534");
    EXPECT_TRUE(reports().empty());

    select(LANG_VAM_C17);
    EXPECT_FALSE(define(wide_definition(65536)));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
    EXPECT_EQ(reports()[0].text, "too many macro parameters (at most 65535 are allowed)");
    EXPECT_FALSE(node_is_macro(node("W")));
    // Failing at the very end of a long list must still give back the meaning of the first
    // parameter.
    EXPECT_EQ(node_type(node("p0")), NODE_PLAIN);
}

}  // namespace
