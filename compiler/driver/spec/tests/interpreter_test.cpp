// The character loop, the directives and brace groups.
#include <cstring>

#include "driver/compiler_table.h"
#include "spec/file_name_directives.h"
#include "spec_test_support.h"

namespace {

struct expansion_case {
    const char* label;
    std::vector<std::pair<const char*, std::vector<const char*>>> switches;
    const char* spec;
    const char* expected;
};

class Expansion : public SpecTest, public ::testing::WithParamInterface<expansion_case> {};

TEST_P(Expansion, GivesTheArguments)
{
    const expansion_case& c = GetParam();
    for (const auto& [text, args] : c.switches)
        add_switch(text, args);
    select_input_file("src/foo.c");
    EXPECT_EQ(expand(c.spec), c.expected) << c.label;
}

const expansion_case expansion_cases[] = {
    {"pipe is an argument of its own", {}, "a|b ", "a,|,b"},
    {"blanks and tabs separate", {}, "a  b\tc", "a,b,c"},
    {"backslash makes the next character ordinary", {}, "a\\ b\\%c", "a b%c"},
    {"percent sign", {}, "%%x", "%x"},
    {"empty argument directive", {}, "a %\" b", "a,,b"},
    {"unknown named spec expands to nothing", {}, "x%(no_such_spec)y", "xy"},
    {"named spec by reference", {}, "%(linker)", "hollin"},
    {"object suffix", {}, "name%O", "name.o"},
    {"base names", {}, "%b.o %B", "foo.o,foo.c"},
    {"group emits matching switches", {{"-v", {}}}, "%{v}", "-v"},
    {"group emits arguments separately", {{"-o", {"x.o"}}}, "%{o*}", "-o,x.o"},
    {"conditional body", {{"-c", {}}}, "%{c:yes}%{!c:no}", "yes"},
    {"negated body", {}, "%{c:yes}%{!c:no}", "no"},
    {"disjunction", {{"-MM", {}}}, "%{M|MM:dep}", "dep"},
    {"joined part after the atom", {{"--help=warnings", {}}}, "%{-help=*:--help=%*}", "--help=warnings"},
    {"suffix substitution", {{"-o", {"dir.x/x.o"}}}, "%{o*:%.d%*}", "dir.x/x.d"},
    {"suffix substitution without a dot", {{"-o", {"x"}}}, "%{o*:%.d%*}", "x.d"},
    {"nested negations, none given", {}, "%{!E:%{!M:%{!MM:inner}}}", "inner"},
    {"nested negations, one given", {{"-M", {}}}, "%{!E:%{!M:%{!MM:inner}}}", ""},
    {"N-way choice, second", {{"-b", {}}}, "%{a:A;b:B;:C}", "B"},
    {"N-way choice, otherwise", {}, "%{a:A;b:B;:C}", "C"},
    {"N-way choice, first wins", {{"-a", {}}, {"-b", {}}}, "%{a:A;b:B;:C}", "A"},
    {"ordered switches keep command-line order",
     {{"-DA", {}}, {"-UB", {}}, {"-DC", {}}, {"-I", {"x"}}},
     "%{D*&U*&A*}",
     "-DA,-UB,-DC"},
    {"one-letter star accepts conflicting switches", {{"-O2", {}}, {"-O0", {}}}, "%{O*}", "-O2,-O0"},
    {"a later -O cancels", {{"-O2", {}}, {"-O0", {}}}, "%{O2:two}%{O0:zero}", "zero"},
    {"positive after negative stays", {{"-fno-foo", {}}, {"-ffoo", {}}}, "%{ffoo:on}%{fno-foo:off}", "on"},
    {"negative after positive stays", {{"-ffoo", {}}, {"-fno-foo", {}}}, "%{ffoo:on}%{fno-foo:off}", "off"},
    {"macro given as two arguments", {{"-D", {"X"}}}, "%{DX:yes}", "yes"},
    {"macro test is exact", {{"-D", {"XY"}}}, "%{DX:yes}", ""},
    {"suppressed before tested", {{"-foo", {}}}, "%<foo %{foo:yes}", ""},
    {"starred suppression", {{"-foo1", {}}, {"-foo2", {}}, {"-bar", {}}}, "%<foo* %{foo*} %{bar}", "-bar"},
    {"input suffix test", {}, "%{.c:C}%{.h:H}", "C"},
    {"escaped atom", {{"-a+b", {}}}, "%{a\\+b:yes}", "yes"},
    {"function test true", {}, "%{%:gt(2 1):T}", "T"},
    {"function test false", {}, "%{%:gt(1 2):T}", ""},
    {"blank before the end of a body is dropped", {{"-c", {}}}, "%{c:x  }y", "xy"},
    {"empty switch argument stays an argument", {{"-o", {""}}}, "%{o*}", "-o,"},
    {"multilib os directory default", {}, "x%M", "x."},
    {"negated suffix test", {}, "%{!.h:notH}%{!.c:notC}", "notH"},
    // A body or term that is not reached is not evaluated: an invalid
    // version would be fatal.
    {"unmatched body is not run", {}, "%{g*:%:version-compare(>= 4.x mfoo= y)}", ""},
    {"term after a match is not evaluated", {{"-c", {}}}, "%{c|%:version-compare(>= 4.x mfoo= y):yes}", "yes"},
    {"later choices after a match are not evaluated", {{"-a", {}}}, "%{a:A;%:version-compare(>= 4.x mfoo= y):B}", "A"},
    {"matched part in an N-way choice", {{"-bx", {}}}, "%{a*:A%*;b*:B%*}", "Bx"},
    {"matched part for each matching switch", {{"-Wl,a", {}}, {"-Wl,b", {}}}, "%{Wl,*:<%*>}", "<a>,<b>"},
    {"group emits nothing for a suppressed switch", {{"-v", {}}}, "%{v:}%<v %{v}", ""},
    {"choices in a nested body", {{"-a", {}}, {"-c", {}}}, "%{a:x %{b:B;c:C;:D} y}", "x,C,y"},
    {"text after nested bodies", {{"-a", {}}}, "%{a:%{a:1}%{!a:2}%{a:3} out;:no} end", "13,out,end"},
    {"matched part in a nested body", {{"-a", {}}, {"-Wl,p", {}}}, "%{a:%{Wl,*:<%*>} z}", "<p>,z"},
};

INSTANTIATE_TEST_SUITE_P(Table, Expansion, ::testing::ValuesIn(expansion_cases),
                         [](const ::testing::TestParamInfo<expansion_case>& info) {
                             return "Case" + std::to_string(info.index);
                         });

using Directives = SpecTest;

TEST_F(Directives, CompilerRowTestNamesTheLanguage)
{
    select_input_file("foo.c");
    spec_state.input_compiler = find_compiler_for_file("foo.c", 5, "c");
    ASSERT_NE(spec_state.input_compiler, nullptr);
    EXPECT_EQ(expand("%{,c:C} %{,c++:CXX} %{!,assembler:notAsm}"), "C,notAsm");
    spec_state.input_compiler = nullptr;
    EXPECT_EQ(expand("%{,c:C}"), "");
}

TEST_F(Directives, RepeatedLinkerOptionEndsTheText)
{
    EXPECT_EQ(expand("%x{-foo}after"), "after");
    EXPECT_EQ(expand("%x{-foo}never"), "");
    ASSERT_EQ(run_state.linker_options.length(), 1u);
    EXPECT_STREQ(run_state.linker_options[0], "-foo");
    EXPECT_EQ(expand("%X"), "-foo");
}

TEST_F(Directives, UnknownDirectiveIsReportedAndInterpretationGoesOn)
{
    EXPECT_EQ(expand("a %q b"), "a,b");
    EXPECT_EQ(errors(), 1);
}

TEST_F(Directives, ErrorDirectiveFails)
{
    EXPECT_EQ(expand("a %emessage\nb"), "<failed>a");
    EXPECT_EQ(errors(), 1);
}

TEST_F(Directives, NoteDirectiveGoesOn)
{
    EXPECT_EQ(expand("a %nsomething\nb"), "a,b");
    EXPECT_EQ(errors(), 0);
}

TEST_F(Directives, SavedOptionsAreOneArgumentEach)
{
    run_state.preprocessor_options.push(strdup("-DA B"));
    run_state.preprocessor_options.push(strdup(""));
    EXPECT_EQ(arguments().size(), 0u);
    expand("%Z");
    EXPECT_EQ(arguments(), (std::vector<std::string>{"-DA B", ""}));
}

TEST_F(Directives, MatchedPartWithoutPatternIsAnError)
{
    EXPECT_EQ(expand("%*"), "");
    EXPECT_EQ(errors(), 1);
}

TEST_F(Directives, WrappedGroupRegistersItsOutputForFailure)
{
    add_switch("-o", {"out.s"});
    EXPECT_EQ(expand("%W{o*}"), "-o,out.s");
}

using SpecDeath = SpecTest;

TEST_F(SpecDeath, SyntaxErrorsAreFatal)
{
    EXPECT_EXIT(expand("%{a:A;:C;b:B}"), ::testing::ExitedWithCode(1), "braced spec .* is invalid at");
    EXPECT_EXIT(expand("%{a&b:X}"), ::testing::ExitedWithCode(1), "braced spec .* is invalid at");
    EXPECT_EXIT(expand("%{a:X"), ::testing::ExitedWithCode(1), "braced spec body .* is invalid");
    EXPECT_EXIT(expand("%{a\\"), ::testing::ExitedWithCode(1), "ends in escape");
    EXPECT_EXIT(expand("abc%"), ::testing::ExitedWithCode(1), "spec 'abc%' invalid|spec .abc%. invalid");
    EXPECT_EXIT(expand("%Wx"), ::testing::ExitedWithCode(1), "has invalid");
    EXPECT_EXIT(expand("%x-"), ::testing::ExitedWithCode(1), "has invalid");
    EXPECT_EXIT(expand("%g.s%Ox"), ::testing::ExitedWithCode(1), "has invalid");
    EXPECT_EXIT(expand("%{o:%*}"), ::testing::ExitedWithCode(1), "braced spec body");
}

// Interpreting groups nested a million deep would exhaust the stack.
TEST_F(SpecDeath, NestingThatWouldExhaustTheStackIsFatal)
{
    std::string deep;
    for (int i = 0; i < 1000000; ++i)
        deep += "%{!x:";
    deep += "y" + std::string(1000000, '}');
    EXPECT_EXIT(expand(deep.c_str()), ::testing::ExitedWithCode(1), "spec nesting too deep");
}

}  // namespace
