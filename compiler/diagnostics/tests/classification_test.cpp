// Re-classification from the command line and by location, push and pop.

#include "diagnostics/diagnostic.h"
#include "engine_fixture.h"

namespace {

class classification : public captured_engine {
protected:
    // The table has ten options, so 0 to 9 are valid indexes and 10 is the first one outside.
    void SetUp() override
    {
        start(10);
        map_file("a.c", 20);
    }
    // Tells whether the warning was reported at all. A warning turned into an error still gives
    // true, so tests that care about the kind look at kind_counts.
    bool warns_at(int line, int option = 3) { return warning_at(at(line, 1), option, "w"); }
};

TEST_F(classification, pragma_applies_from_its_location)
{
    diagnostic_classify_option(engine, 3, DIAG_IGNORED, at(10, 1));
    EXPECT_TRUE(warns_at(8));
    EXPECT_FALSE(warns_at(12));
    EXPECT_FALSE(warns_at(10));  // an entry at the same location applies
    EXPECT_TRUE(warns_at(12, 4));
}

TEST_F(classification, push_and_pop)
{
    diagnostic_push_classification(engine, at(5, 1));
    diagnostic_classify_option(engine, 3, DIAG_IGNORED, at(6, 1));
    diagnostic_pop_classification(engine, at(8, 1));
    EXPECT_FALSE(warns_at(7));
    EXPECT_TRUE(warns_at(9));
    EXPECT_EQ(engine->kind_counts[DIAG_WARNING], 1);
}

TEST_F(classification, pop_restores_the_command_line_setting)
{
    diagnostic_classify_option(engine, 3, DIAG_ERROR, 0);
    diagnostic_push_classification(engine, at(5, 1));
    diagnostic_classify_option(engine, 3, DIAG_WARNING, at(6, 1));
    diagnostic_pop_classification(engine, at(8, 1));
    EXPECT_TRUE(warns_at(7));
    EXPECT_TRUE(warns_at(9));
    EXPECT_EQ(engine->kind_counts[DIAG_WARNING], 1);
    EXPECT_EQ(engine->kind_counts[DIAG_WERROR], 1);
    EXPECT_EQ(output(), "a.c:7: warning: w\na.c:9: error: w\n");
}

// An entry for option 0 turns the warning of option 7 into an error, yet a warning that is itself
// issued with option 0 stays a warning.
TEST_F(classification, option_zero_entries_apply_to_every_option)
{
    diagnostic_classify_option(engine, 0, DIAG_ERROR, at(4, 1));
    EXPECT_EQ(engine->history_length, 1);
    EXPECT_TRUE(warns_at(5, 7));
    EXPECT_EQ(engine->kind_counts[DIAG_WERROR], 1);
    EXPECT_TRUE(warning_at(at(5, 1), 0, "no option is never reclassified"));
    EXPECT_EQ(engine->kind_counts[DIAG_WARNING], 1);
}

// The return value is the kind in force before the request. A refused request returns
// DIAG_UNSPECIFIED and changes nothing, which the last check confirms for option 3.
TEST_F(classification, previous_kinds_and_limits)
{
    EXPECT_EQ(diagnostic_classify_option(engine, 3, DIAG_ERROR, 0), DIAG_UNSPECIFIED);
    EXPECT_EQ(diagnostic_classify_option(engine, 3, DIAG_WARNING, 0), DIAG_ERROR);
    engine->option_kinds[4] = DIAG_UNSPECIFIED;
    engine->warnings_are_errors = true;
    EXPECT_EQ(diagnostic_classify_option(engine, 4, DIAG_IGNORED, at(2, 1)), DIAG_ERROR);
    EXPECT_EQ(diagnostic_classify_option(engine, 4, DIAG_WARNING, at(3, 1)), DIAG_IGNORED);
    EXPECT_EQ(diagnostic_classify_option(engine, 10, DIAG_ERROR, 0), DIAG_UNSPECIFIED);
    EXPECT_EQ(diagnostic_classify_option(engine, -1, DIAG_ERROR, 0), DIAG_UNSPECIFIED);
    EXPECT_EQ(diagnostic_classify_option(engine, 3, diagnostic_kind(15), 0), DIAG_UNSPECIFIED);
    EXPECT_EQ(engine->option_kinds[3], DIAG_WARNING);
}

// Indexes outside the option table are never looked up in it; such a
// warning keeps its kind.
TEST_F(classification, options_outside_the_table_keep_the_kind)
{
    diagnostic_classify_option(engine, 9, DIAG_ERROR, 0);
    for (int option : {-2, -1, 10, 11}) {
        SCOPED_TRACE(option);
        EXPECT_TRUE(warns_at(2, option));
    }
    EXPECT_EQ(engine->kind_counts[DIAG_WARNING], 4);
    EXPECT_EQ(engine->kind_counts[DIAG_WERROR], 0);
}

int only_option_5_enabled(int option, unsigned, const void*) { return option == 5; }

TEST_F(classification, option_enabled_hook)
{
    engine->option_enabled_hook = only_option_5_enabled;
    EXPECT_FALSE(warns_at(2, 3));
    EXPECT_TRUE(warns_at(2, 5));
    // An option that the hook reports as disabled has DIAG_IGNORED as its previous kind.
    EXPECT_EQ(diagnostic_classify_option(engine, 3, DIAG_WARNING, at(4, 1)), DIAG_IGNORED);
    EXPECT_TRUE(diagnostic_warning_enabled(at(2, 1), 5));
    EXPECT_FALSE(diagnostic_warning_enabled(at(2, 1), 3));
    // The hook still disables option 3, yet permerror reports.
    engine->permissive_option = 3;
    EXPECT_TRUE(permerror(at(2, 1), "permissive options are always enabled"));
}

TEST_F(classification, driver_engine_without_options_ignores_requests)
{
    // Replaces the engine that SetUp started with one whose option table is empty, where even
    // index 0 is out of range.
    TearDown();
    start(0);
    EXPECT_EQ(diagnostic_classify_option(engine, 0, DIAG_ERROR, 0), DIAG_UNSPECIFIED);
    EXPECT_EQ(diagnostic_classify_option(engine, 1, DIAG_ERROR, 0), DIAG_UNSPECIFIED);
    EXPECT_TRUE(warning_at(location_t(0), 1, "still a warning"));
    EXPECT_EQ(output(), "tov: warning: still a warning\n");
}

}  // namespace
