// Storage of every variable kind, dispatch and command-line reading.
#include <gtest/gtest.h>

#include "option_test_support.h"
#include "options/option_storage.h"

namespace {

// Feeds command-line words through read() under a chosen mask and checks two parallel records:
// values holds the resulting settings, was_set holds what was given explicitly. Results build up
// within a test, so later expectations depend on earlier reads. Queries and state snapshots are
// then taken from the same values record.
class OptionStorage : public option_values_test {};

TEST_F(OptionStorage, EveryVariableKind)
{
    read({"-fstack-protector-strong"});
    EXPECT_EQ(values->x_flag_stack_protect, 3);
    // The negative form stores 0 in values but still counts as explicitly given, so was_set stays
    // 1.
    read({"-fno-stack-protector"});
    EXPECT_EQ(values->x_flag_stack_protect, 0);
    EXPECT_EQ(was_set->x_flag_stack_protect, 1);

    // Starting from zero makes the sums exact: bit 2 for the registers option and bit 1 for
    // big-endian give 3. Little-endian then clears bit 1, leaving 2.
    values->x_target_flags = 0;
    read({"-mgeneral-regs-only", "-mbig-endian"});
    EXPECT_EQ(values->x_target_flags, 3);
    EXPECT_EQ(was_set->x_target_flags, 3);
    read({"-mlittle-endian"});
    EXPECT_EQ(values->x_target_flags, 2);

    read({"-Wlarger-than=2KiB"});
    EXPECT_EQ(value_of("-Wlarger-than="), 2048);
    // For a size option was_set receives the number itself (2 * 1024), not a plain 1.
    EXPECT_EQ(option_integer_value(was_set.get(), option_named("-Wlarger-than=")), 2048);

    read({"-march=ARMv8.2-A"}, OPTF_TARGET | OPTF_DRIVER);
    EXPECT_STREQ(values->x_march, "armv8.2-a");
    // For a string option was_set gets a non-null empty string, while values gets the argument
    // folded to lower case.
    EXPECT_STREQ(was_set->x_march, "");

    read({"-ftls-model=initial-exec"});
    EXPECT_EQ(value_of("-ftls-model="), 4);
    read({"-Wbidi-chars=ucn"}, OPTF_LANGUAGE_MASK);
    // The arguments belong to separate groups, so "any" must replace its own part and keep
    // whatever bit 4 held before.
    int bidi_before = static_cast<int>(value_of("-Wbidi-chars="));
    read({"-Wbidi-chars=any"}, OPTF_LANGUAGE_MASK);
    EXPECT_EQ(value_of("-Wbidi-chars="), 2 | (bidi_before & 4));

    read({"-fdump-tree-all", "-fdump-rtl-expand"});
    // Deferred options append to a list in command-line order instead of overwriting. The list
    // pointer must exist before its items are read, and both records share the one list.
    ASSERT_NE(values->x_fdump, nullptr);
    ASSERT_EQ(values->x_fdump->items.length(), 2u);
    EXPECT_STREQ(values->x_fdump->items[0].argument, "tree-all");
    EXPECT_STREQ(values->x_fdump->items[1].argument, "rtl-expand");
    EXPECT_EQ(was_set->x_fdump, values->x_fdump);

    read({"-fmax-errors=3000000000"});
    EXPECT_NE(output().find("error: argument to '-fmax-errors=' is bigger than 2147483647"), std::string::npos);
}

TEST_F(OptionStorage, ReadingReportsAndDispatches)
{
    read({"-bogus"});
    EXPECT_NE(output().find("error: unrecognized command-line option '-bogus'"), std::string::npos);
    // The negative form of a removed option is silent. It is checked before the positive form
    // writes the same phrase.
    read({"-fno-mudflap"});
    EXPECT_EQ(output().find("no longer supported"), std::string::npos);
    read({"-fmudflap"});
    EXPECT_NE(output().find("warning: switch '-fmudflap' is no longer supported"), std::string::npos);
    read({"-fhandle-exceptions"});
    EXPECT_NE(output().find("warning: '-fhandle-exceptions' has been renamed '-fexceptions'"), std::string::npos);
    read({"-Wall"}, OPTF_DRIVER);
    EXPECT_EQ(wrong_language_calls, 1);
    // This spelling has a row in the table, yet its positive form is reported as unknown.
    read({"-fstack-limit"});
    EXPECT_NE(output().find("unrecognized command-line option '-fstack-limit'"), std::string::npos);
}

// What the driver reads back after its own command line: -gtoggle (for
// -fcompare-debug) and the DWARF version reach the values record.
TEST_F(OptionStorage, DebugOptionsAreStoredUnderTheDriverMask)
{
    read({"-gsplit-dwarf", "-gtoggle", "-gdwarf-4", "-g3"}, OPTF_DRIVER);
    EXPECT_EQ(wrong_language_calls, 0);
    EXPECT_EQ(output(), "");
    EXPECT_EQ(values->x_gsplit_dwarf, 1);
    EXPECT_EQ(values->x_gtoggle, 1);
    EXPECT_EQ(values->x_dwarf_version, 4);
    EXPECT_EQ(values->x_debug_level, 3);
}

TEST_F(OptionStorage, QueriesAndState)
{
    read({"-fPIC", "-mstrict-align"});
    // Both spellings share one variable, -fPIC storing 2 and -fpic 1, so at most one of them
    // reports enabled.
    EXPECT_EQ(query_option_enabled(option_named("-fPIC"), OPTF_COMMON, values.get()), 1);
    EXPECT_EQ(query_option_enabled(option_named("-fpic"), OPTF_COMMON, values.get()), 0);
    EXPECT_EQ(query_option_enabled(option_named("-mstrict-align"), OPTF_TARGET, values.get()), 1);
    // This option clears a bit, so it counts as enabled while that bit is 0, without having been
    // read.
    EXPECT_EQ(query_option_enabled(option_named("-mlittle-endian"), OPTF_TARGET, values.get()), 1);
    EXPECT_EQ(query_option_enabled(option_named("-Wlarger-than="), OPTF_COMMON, values.get()), 1);
    EXPECT_EQ(query_option_enabled(option_named("-D"), OPTF_LANGUAGE_MASK, values.get()), -1);
    EXPECT_EQ(query_option_enabled(option_named("-Wabi-tag"), 1u << 3, values.get()), 0);
    option_state state{};
    ASSERT_TRUE(read_option_state(values.get(), option_named("-mstrict-align"), &state));
    // A single-bit option is reported as one byte holding 0 or 1, not as the whole flags word.
    EXPECT_EQ(state.size, 1u);
    EXPECT_EQ(*static_cast<const unsigned char*>(state.data), 1);
    ASSERT_TRUE(read_option_state(values.get(), option_named("-Wlarger-than="), &state));
    EXPECT_EQ(state.size, 8u);
    ASSERT_TRUE(read_option_state(values.get(), option_named("-march="), &state));
    EXPECT_STREQ(static_cast<const char*>(state.data), "");
    // The size of a string state includes the terminating null, so an empty string has size 1.
    EXPECT_EQ(state.size, 1u);
    EXPECT_FALSE(read_option_state(values.get(), option_named("-fdump-"), &state));
    EXPECT_FALSE(read_option_state(values.get(), option_named("-D"), &state));
}

}  // namespace

namespace {

class WholeTable : public option_values_test {};

// Every row decodes, and every row with a class reaches its handlers
// without tripping a consistency check of the table.
TEST_F(WholeTable, EveryOptionDecodesAndDispatches)
{
    for (std::size_t i = 0; i < option_count; ++i) {
        const option_record& row = option_table[i];
        bool joined = row.flags & OPTF_JOINED;
        bool separate = row.flags & OPTF_SEPARATE;
        // A joined row gets "1" glued on, as in "-O1"; a row that is separate and not joined gets
        // it as the next element. Rows with both forms are tried joined.
        std::string text = row.text;
        if (joined)
            text += "1";
        const char* elements[] = {text.c_str(), separate && !joined ? "1" : nullptr, nullptr};
        decoded_option decoded{};
        decode_cmdline_option(elements, ~0u, &decoded);
        // The ignored and removed markers lie outside the table's index range, and "1" is not
        // valid for some arguments; such results have no row to dispatch.
        if (decoded.option_index >= option_count || decoded.errors != 0)
            continue;
        // -dH changes the process's core-dump settings; the other two end the run at the next error.
        if (std::strcmp(row.text, "-d") == 0 || std::strcmp(row.text, "-fmax-errors=") == 0 ||
            std::strcmp(row.text, "-Wfatal-errors") == 0)
            continue;
        dispatch_option(values.get(), was_set.get(), &decoded, ~0u, DIAG_UNSPECIFIED, 0, &handlers, false, engine);
    }
    // Nothing is compared above, so reaching this point is the result.
    SUCCEED();
}

}  // namespace
