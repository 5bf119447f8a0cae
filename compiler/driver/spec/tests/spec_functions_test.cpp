// Spec functions and the call mechanism.
#include <cstdlib>
#include <cstring>

#include "driver/input_files.h"
#include "spec/file_name_directives.h"
#include "spec/spec_functions.h"
#include "spec_test_support.h"

namespace {

using SpecFunctions = SpecTest;

// Checks the functions that a spec calls as %:name(arguments) by expanding short specs and
// comparing the argument list that results. Options, switches, environment variables and run state
// are set first because the called functions read them; expand() then runs the spec and joins its
// arguments with commas. Fatal errors go through EXPECT_EXIT, which runs the statement in a child
// process, so neither the exit nor its side effects reach the test itself. State that the
// fixture's TearDown does not reset is put back by hand.
TEST_F(SpecFunctions, SanitizeTestsTheSanitizerWord)
{
    EXPECT_EQ(expand("%{%:sanitize(address):-funwind-tables}"), "");
    driver_options->x_sanitize_mask = 0x2;
    EXPECT_EQ(expand("%{%:sanitize(address):-funwind-tables}"), "-funwind-tables");
    // Mask 0x2 satisfies address but neither thread nor leak; leak holds once the mask is 0x10.
    EXPECT_EQ(expand("%{%:sanitize(thread):t}%{%:sanitize(leak):l}"), "");
    driver_options->x_sanitize_mask = 0x10;
    EXPECT_EQ(expand("%{%:sanitize(leak):l}"), "l");
}

TEST_F(SpecFunctions, GetenvEscapesTheValue)
{
    // Unescaped, the blank in this value would split the argument and its %c would be read as a
    // spec directive.
    setenv("SPEC_TEST_VALUE", "a b%c", 1);
    expand("%:getenv(SPEC_TEST_VALUE /suffix)");
    EXPECT_EQ(arguments(), (std::vector<std::string>{"a b%c/suffix"}));
}

TEST_F(SpecFunctions, GetenvOfUnsetVariable)
{
    unsetenv("SPEC_TEST_UNSET");
    run_state.undefined_env_allowed = true;
    // With undefined variables allowed, the result is a slash and the variable's name, and the
    // suffix x is dropped.
    EXPECT_EQ(expand("%:getenv(SPEC_TEST_UNSET x)"), "/SPEC_TEST_UNSET");
    run_state.undefined_env_allowed = false;
    EXPECT_EXIT(expand("%:getenv(SPEC_TEST_UNSET x)"), ::testing::ExitedWithCode(1), "not defined");
}

TEST_F(SpecFunctions, ReturnedTextContinuesTheArgument)
{
    setenv("SPEC_TEST_MID", "mid", 1);
    // The value and its suffix join the text before the call, pre + mid + x, and only the blank
    // after the call starts a new argument.
    EXPECT_EQ(expand("pre%:getenv(SPEC_TEST_MID x) next"), "premidx,next");
}

TEST_F(SpecFunctions, VersionCompare)
{
    // No -mfoo= switch exists yet: a plain operator then yields nothing, while its negated form
    // yields the text.
    EXPECT_EQ(expand("%:version-compare(>= 4.0 mfoo= yes)"), "");
    EXPECT_EQ(expand("%:version-compare(!< 4.0 mfoo= yes)"), "yes");
    add_switch("-mfoo=4.5");
    EXPECT_EQ(expand("%:version-compare(>= 4.0 mfoo= yes)"), "yes");
    EXPECT_EQ(expand("%:version-compare(< 4.0 mfoo= yes)"), "");
    // The two-version operators take a range: 4.5 lies within 4.0 to 5, so >< yields the text, and
    // it is not outside 4.0 to 4.9, so <> yields nothing.
    EXPECT_EQ(expand("%:version-compare(>< 4.0 5 mfoo= yes)"), "yes");
    EXPECT_EQ(expand("%:version-compare(<> 4.0 4.9 mfoo= yes)"), "");
    EXPECT_EXIT(expand("%:version-compare(>= 4.0)"), ::testing::ExitedWithCode(1), "too few arguments");
    EXPECT_EXIT(expand("%:version-compare(>= 4.0 5 mfoo= yes)"), ::testing::ExitedWithCode(1), "too many arguments");
    EXPECT_EXIT(expand("%:version-compare(=~ 4.0 mfoo= yes)"), ::testing::ExitedWithCode(1), "unknown operator");
    EXPECT_EXIT(expand("%:version-compare(>= 4.x mfoo= yes)"), ::testing::ExitedWithCode(1), "invalid version number");
}

TEST_F(SpecFunctions, CompareVersionStrings)
{
    // Components compare as numbers, 9 < 10; a plain string comparison would put "4.9" after
    // "4.10".
    EXPECT_LT(compare_version_strings("4.9", "4.10"), 0);
    EXPECT_EQ(compare_version_strings("10.0.1", "10.0.1"), 0);
    EXPECT_GT(compare_version_strings("2", "1.99"), 0);
    EXPECT_EXIT(compare_version_strings("01.2", "1"), ::testing::ExitedWithCode(1), "invalid version number");
}

TEST_F(SpecFunctions, GreaterThan)
{
    // A single operand is accepted and counts as false.
    EXPECT_EQ(expand("%{%:gt(1):t}"), "");
    EXPECT_EQ(expand("%{%:gt(7 2 1):t}"), "t");
    EXPECT_EQ(expand("%{%:gt(1 2):t}"), "");
    // Operands that are not numbers end the run with status 4, unlike the argument errors of the
    // other functions, which exit with 1.
    EXPECT_EXIT(expand("%:gt(a b)"), ::testing::ExitedWithCode(4), "");
}

TEST_F(SpecFunctions, DebugLevelAndDwarfVersion)
{
    driver_options->x_debug_level = 2;
    driver_options->x_dwarf_version = 5;
    // The comparison is strict: level 2 is greater than 1 but not greater than 2.
    EXPECT_EQ(expand("%{%:debug-level-gt(1):d}%{%:debug-level-gt(2):D}%{%:dwarf-version-gt(4):w}"), "d,w");
    EXPECT_EXIT(expand("%:debug-level-gt(1 2)"), ::testing::ExitedWithCode(1), "wrong number of arguments");
    // TearDown does not touch these two options, so they would leak into later tests.
    driver_options->x_debug_level = 0;
    driver_options->x_dwarf_version = 0;
}

TEST_F(SpecFunctions, DumpsForAnInput)
{
    select_input_file("some/dir/foo.c");
    EXPECT_EQ(expand("%:dumps()"), "-dumpbase,foo.c,-dumpbase-ext,.c");
    // The argument replaces the input's own extension, both in the dump base and in the extension
    // option.
    EXPECT_EQ(expand("%:dumps(.ada)"), "-dumpbase,foo.ada,-dumpbase-ext,.ada");
    run_state.dump_dir = strdup("out/");
    EXPECT_EQ(expand("%:dumps()"), "-dumpdir,out/,-dumpbase,foo.c,-dumpbase-ext,.c");
    EXPECT_EXIT(expand("%:dumps(a b)"), ::testing::ExitedWithCode(1), "too many arguments");
}

TEST_F(SpecFunctions, PassThroughLibs)
{
    // A separate -l is joined with the word after it, archives pass under their own name, and the
    // object file y.o is left out.
    EXPECT_EQ(expand("%:pass-through-libs(-l m libx.a y.o -lc)"),
              "-plugin-opt=-pass-through=-lm,-plugin-opt=-pass-through=libx.a,-plugin-opt=-pass-through=-lc");
}

TEST_F(SpecFunctions, FileTests)
{
    EXPECT_EQ(expand("%:if-exists(/dev/null)"), "/dev/null");
    EXPECT_EQ(expand("%:if-exists(/no/such/file)"), "");
    EXPECT_EQ(expand("%:if-exists-else(/no/such/file other)"), "other");
    EXPECT_EQ(expand("%:if-exists-then-else(/dev/null then else)"), "then");
    // Without a third argument, a missing file expands to nothing.
    EXPECT_EQ(expand("%:if-exists-then-else(/no/such then)"), "");
    EXPECT_EQ(expand("%:find-file(/no/such/file)"), "/no/such/file");
}

TEST_F(SpecFunctions, OutputListEdits)
{
    // The null is part of the table but not of the count of 2 set below.
    const char** outputs = set_compiler_outputs({"a.o", "b.o", nullptr});
    input_files.count = 2;
    expand("%:replace-outfile(a.o c.o)%:remove-outfile(b.o)");
    EXPECT_STREQ(outputs[0], "c.o");
    EXPECT_EQ(outputs[1], nullptr);
    // TearDown leaves the input count alone, and later tests must not see two inputs.
    input_files.count = 0;
}

TEST_F(SpecFunctions, CallErrorsAreFatal)
{
    EXPECT_EXIT(expand("%:no-such-function()"), ::testing::ExitedWithCode(1), "unknown spec function");
    EXPECT_EXIT(expand("%:bad$name()"), ::testing::ExitedWithCode(1), "malformed spec function name");
    EXPECT_EXIT(expand("%:gt"), ::testing::ExitedWithCode(1), "no arguments for spec function");
    // The inner parenthesis nests, so the only closing one ends it and the call itself stays open.
    EXPECT_EXIT(expand("%:gt(1 (2)"), ::testing::ExitedWithCode(1), "malformed spec function arguments");
}

TEST_F(SpecFunctions, QuotingForSpecs)
{
    char* quoted = quote_spec_text(strdup("a b|c%d\\e"));
    EXPECT_STREQ(quoted, "a\\ b\\|c\\%d\\\\e");
    std::free(quoted);
    quoted = quote_spec_argument(strdup(""));
    EXPECT_STREQ(quoted, "%\"");
    std::free(quoted);
}

}  // namespace

namespace {

using CompareDebug = SpecTest;

TEST_F(CompareDebug, DumpOptionFromTheUsersDumpName)
{
    run_state.compare_debug_state = 1;
    select_input_file("foo.c");
    add_switch("-fdump-final-insns=user.gkd");
    std::string result = expand("%:compare-debug-dump-opt()");
    // rfind from position 0 is a prefix test; only the start of the seed option is compared, not
    // its digits.
    EXPECT_EQ(result.rfind("-frandom-seed=0x", 0), 0u) << result;
    ASSERT_NE(compare_debug_first_dump, nullptr);
    EXPECT_STREQ(compare_debug_first_dump, "user.gkd");
    // The recorded dump name and the state outlive the test unless they are cleared here.
    clear_compare_debug_dumps();
    run_state.compare_debug_state = 0;
}

TEST_F(CompareDebug, DumpOptionWithATemporaryName)
{
    run_state.compare_debug_state = 1;
    select_input_file("foo.c");
    // The comma operator runs expand() first, and arguments() then reads the list it left behind.
    std::vector<std::string> result = (expand("%:compare-debug-dump-opt()"), arguments());
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[1].rfind("-fdump-final-insns=", 0), 0u);
    EXPECT_EQ(result[1].substr(result[1].size() - 4), ".gkd");
    ASSERT_NE(compare_debug_first_dump, nullptr);
    // The option must carry the very name that was recorded as the first dump.
    EXPECT_EQ(result[1], std::string("-fdump-final-insns=") + compare_debug_first_dump);
    clear_compare_debug_dumps();
    run_state.compare_debug_state = 0;
    EXPECT_EQ(expand("%:compare-debug-dump-opt()"), "") << "nothing without -fcompare-debug";
}

TEST_F(CompareDebug, SelfOptionOnlyInTheSecondRun)
{
    EXPECT_EQ(expand("%:compare-debug-self-opt()"), "");
    // State -1 selects the second run, the one in which this function returns options.
    run_state.compare_debug_state = -1;
    std::string result = expand("%:compare-debug-self-opt()");
    EXPECT_NE(result.find("-w,-S,-o,/dev/null,-fcompare-debug-second"), std::string::npos) << result;
    run_state.compare_debug_state = 0;
}

}  // namespace
