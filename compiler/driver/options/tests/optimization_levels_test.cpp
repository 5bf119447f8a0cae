// Optimisation levels, their defaults and the final pass.
#include <gtest/gtest.h>

#include "option_test_support.h"
#include "options/target_option_hooks.h"

namespace {

// Checks how optimisation levels choose defaults and how the final pass settles or rejects
// combinations. apply() reads options and then runs the level defaults over the decoded records.
// The final-pass tests call finalize_options after read() instead. Values and the record of what
// the user set persist between calls in one test, so independent cases start with
// init_options_struct. Messages pile up in output(), and the tables of cases search only what was
// added since the case began.
class OptimizationLevels : public option_values_test {
protected:
    void apply(std::vector<const char*> elements)
    {
        read(elements);
        apply_optimization_level_defaults(values.get(), was_set.get(), last_decoded.data(), last_decoded.size(), 0,
                                          OPTF_COMMON, &handlers, engine);
    }
};

TEST(LevelTable, RowsAndClasses)
{
    std::size_t rows = 0;
    int per_class[12] = {};
    // The table ends at a LEVEL_END row, which is not counted. Each level is used as an index, so
    // it must stay below 12.
    for (const level_default_row* row = default_level_options; row->level != LEVEL_END; ++row) {
        ++rows;
        ++per_class[row->level];
    }
    EXPECT_EQ(rows, default_level_option_count);
    // The six classes checked here hold 106 rows between them. Rows of a class not listed would
    // show up only in the total.
    EXPECT_EQ(per_class[LEVEL_1_PLUS], 28);
    EXPECT_EQ(per_class[LEVEL_1_PLUS_NOT_DEBUG], 13);
    EXPECT_EQ(per_class[LEVEL_2_PLUS], 34);
    EXPECT_EQ(per_class[LEVEL_2_PLUS_SPEED_ONLY], 10);
    EXPECT_EQ(per_class[LEVEL_3_PLUS], 18);
    EXPECT_EQ(per_class[LEVEL_FAST], 3);
}

TEST_F(OptimizationLevels, LevelsAndTheirDefaults)
{
    apply({"-O5"});
    // Level 5 is stored as given and not cut down to a lower one.
    EXPECT_EQ(values->x_optimize_level, 5);
    EXPECT_EQ(value_of("-fpeel-loops"), 1);
    EXPECT_EQ(value_of("--param=max-inline-insns-auto="), 30);
    apply({"-O300"});
    // Levels are capped at 255, so 300 ends up there.
    EXPECT_EQ(values->x_optimize_level, 255);
    apply({"-Ox"});
    // The bad argument is reported and the level left alone: 255 is still the result of the
    // previous apply.
    EXPECT_EQ(values->x_optimize_level, 255);
    EXPECT_NE(output().find("argument to '-O' should be a non-negative integer, 'g', 's', 'z' or 'fast'"),
              std::string::npos);
}

// Parameters and modes the levels set outside the table, unless the user did.
TEST_F(OptimizationLevels, SettingsBesideTheTable)
{
    apply({"-O2"});
    EXPECT_EQ(value_of("--param=max-fields-for-field-sensitive="), 100);
    EXPECT_EQ(value_of("-fipa-pta"), 0);
    // Without this reset the level and choices of the first case would carry over into the next.
    init_options_struct(values.get(), was_set.get());
    apply({"-O2", "--param=max-fields-for-field-sensitive=7", "-fopenacc"});
    // The user's 7 stands although -O2 by itself gives 100.
    EXPECT_EQ(value_of("--param=max-fields-for-field-sensitive="), 7);
    EXPECT_EQ(value_of("-fipa-pta"), 1);
    init_options_struct(values.get(), was_set.get());
    // A bare -O means level 1. The explicit -fno-ipa-pta beats what -fopenacc would otherwise
    // switch on.
    apply({"-fopenacc", "-fno-ipa-pta", "-O"});
    EXPECT_EQ(values->x_optimize_level, 1);
    EXPECT_EQ(value_of("-fipa-pta"), 0);
}

TEST_F(OptimizationLevels, LaterLevelWins)
{
    apply({"-Os", "-O2"});
    EXPECT_EQ(values->x_optimize_level, 2);
    // The later -O2 also clears the size mode that -Os had set.
    EXPECT_EQ(values->x_optimize_size, 0);
    EXPECT_EQ(value_of("-falign-functions"), 1);
    init_options_struct(values.get(), was_set.get());
    apply({"-O2", "-Os"});
    // -Os is level 2 with the size flag on top, so -ftree-pre is on while function alignment,
    // which -O2 gives, is off.
    EXPECT_EQ(values->x_optimize_level, 2);
    EXPECT_EQ(values->x_optimize_size, 1);
    EXPECT_EQ(value_of("-falign-functions"), 0);
    EXPECT_EQ(value_of("-ftree-pre"), 1);
    EXPECT_EQ(value_of("--param=min-crossjump-insns="), 1);
}

TEST_F(OptimizationLevels, LevelZeroTurnsSwitchesOff)
{
    // Only the value is written, not was_set, so it does not count as a user's choice and level 0
    // may clear it.
    set_option_integer_value(values.get(), option_named("-fomit-frame-pointer"), 1);
    // Parameters are not switches: level 0 must leave the number as it was and not zero it.
    std::int64_t param = value_of("--param=max-inline-insns-auto=");
    // No elements at all means no -O option, hence level 0.
    apply({});
    EXPECT_EQ(values->x_optimize_level, 0);
    EXPECT_EQ(value_of("-fomit-frame-pointer"), 0);
    EXPECT_EQ(value_of("--param=max-inline-insns-auto="), param);
    apply({"-Og"});
    EXPECT_EQ(values->x_optimize_debug, 1);
    EXPECT_EQ(value_of("-fdse"), 0);
    EXPECT_EQ(value_of("--param=max-combine-insns="), 2);
    apply({"-Ofast"});
    EXPECT_EQ(value_of("-ffast-math"), 1);
    EXPECT_EQ(value_of("-fsemantic-interposition"), 0);
}

TEST_F(OptimizationLevels, FinalPass)
{
    // Nothing has been read yet, so the values that follow are what the final pass picks by
    // default.
    finalize_options(values.get(), was_set.get(), 0);
    EXPECT_EQ(values->x_flag_stack_protect, 3);
    EXPECT_EQ(values->x_flag_pie, 2);
    EXPECT_EQ(values->x_flag_pic, 2);
    EXPECT_EQ(value_of("-finline"), 1);
    init_options_struct(values.get(), was_set.get());
    read({"-fsplit-stack"});
    finalize_options(values.get(), was_set.get(), 0);
    EXPECT_NE(output().find("'-fsplit-stack' is not supported by this compiler configuration"), std::string::npos);
    read({"-fsanitize=thread,address"});
    finalize_options(values.get(), was_set.get(), 0);
    EXPECT_NE(output().find("'-fsanitize=thread' is incompatible with '-fsanitize=address'"), std::string::npos);
}

// One combination of options and a piece of the text the final pass must print for it.
struct final_pass_case {
    std::vector<const char*> elements;
    const char* message;
};

TEST_F(OptimizationLevels, FinalPassMessages)
{
    const final_pass_case cases[] = {
        {{"-fno-unit-at-a-time", "-fsection-anchors"},
         "error: section anchors must be disabled when unit-at-a-time is disabled"},
        {{"-fno-toplevel-reorder", "-fsection-anchors"},
         "error: section anchors must be disabled when toplevel reorder is disabled"},
        {{"-flto=auto", "-gsplit-dwarf"}, "warning: '-gsplit-dwarf' is not supported with LTO, disabling"},
        {{"-flto=auto", "-fvtable-verify=std"}, "vtable verification is not supported with LTO"},
        {{"-Wstrict-flex-arrays"},
         "warning: '-Wstrict-flex-arrays' is ignored when '-fstrict-flex-arrays' is not present"},
        {{"-fsanitize=pointer-compare"},
         "error: '-fsanitize=pointer-compare' must be combined with '-fsanitize=address' or "
         "'-fsanitize=kernel-address'"},
        {{"-fsanitize=address", "-fstack-reuse=all"},
         "error: '-fsanitize-address-use-after-scope' requires '-fstack-reuse=none' option"},
        {{"-flive-patching=inline-only-static", "-fipa-cp-clone"},
         "error: '-fipa-cp-clone' is incompatible with '-flive-patching=inline-only-static'"},
        {{"-flive-patching=inline-clone", "-fipa-modref"},
         "error: '-fipa-modref' is incompatible with '-flive-patching=inline-only-static|inline-clone'"},
        {{"-fvar-tracking"}, "warning: variable tracking requested, but useless unless producing debug info"},
    };
    for (const final_pass_case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case needs a clean state, as a flag left from the previous one could raise a
        // different message.
        init_options_struct(values.get(), was_set.get());
        // The search starts here, so an earlier case's message cannot satisfy this one.
        std::size_t before = output().size();
        read(c.elements);
        finalize_options(values.get(), was_set.get(), 0);
        EXPECT_NE(output().find(c.message, before), std::string::npos) << output().substr(before);
    }
}

// Each partitioning hook that says no turns the partitioning off; only a user
// request for it is told why.
TEST_F(OptimizationLevels, PartitioningFollowsTheTargetHooks)
{
    // The hooks are plain function pointers and cannot capture, so their answers live in static
    // variables the loop can change.
    static bool exceptions_ok, unwind_ok, partitioning_ok;
    // The hooks are global and are put back at the end. An ASSERT in between would return early
    // and leave them replaced for later tests.
    option_target_hooks saved = option_target;
    option_target.exceptions_work_with_partitioning = [] { return exceptions_ok; };
    option_target.unwind_info_works_with_partitioning = [] { return unwind_ok; };
    option_target.partitioning_works = [] { return partitioning_ok; };
    struct {
        bool exceptions, unwind, partitioning;
        const char* message;
    } const cases[] = {
        {false, true, true, "'-freorder-blocks-and-partition' does not work with exceptions on this architecture"},
        {true, false, true, "'-freorder-blocks-and-partition' does not support unwind info on this architecture"},
        {true, true, false, "'-freorder-blocks-and-partition' does not work on this architecture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        exceptions_ok = c.exceptions;
        unwind_ok = c.unwind;
        partitioning_ok = c.partitioning;
        // The same refusal is tried with and without a user request: both must turn partitioning
        // off, but only the first may print.
        for (bool asked : {true, false}) {
            init_options_struct(values.get(), was_set.get());
            std::size_t before = output().size();
            if (asked)
                read({"-fexceptions", "-funwind-tables", "-freorder-blocks-and-partition"});
            else
                read({"-fexceptions", "-funwind-tables"});
            // Writing the value directly turns partitioning on without marking it as asked for,
            // which is how a default would look.
            set_option_integer_value(values.get(), option_named("-freorder-blocks-and-partition"), 1);
            // Starting from 0 makes the later check meaningful: the pass itself must switch plain
            // block reordering on in place of partitioning.
            set_option_integer_value(values.get(), option_named("-freorder-blocks"), 0);
            finalize_options(values.get(), was_set.get(), 0);
            EXPECT_EQ(output().find(c.message, before) != std::string::npos, asked);
            EXPECT_EQ(value_of("-freorder-blocks-and-partition"), 0);
            EXPECT_EQ(value_of("-freorder-blocks"), 1);
        }
    }
    init_options_struct(values.get(), was_set.get());
    // With every hook agreeing, the same request must survive the final pass.
    partitioning_ok = exceptions_ok = unwind_ok = true;
    read({"-fexceptions", "-funwind-tables", "-freorder-blocks-and-partition"});
    finalize_options(values.get(), was_set.get(), 0);
    EXPECT_EQ(value_of("-freorder-blocks-and-partition"), 1);
    option_target = saved;
}

}  // namespace
