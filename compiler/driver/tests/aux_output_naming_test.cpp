// The auxiliary output names for combinations of -o, -dumpdir, -dumpbase,
// -dumpbase-ext, -save-temps and inputs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/aux_output_naming.h"
#include "driver/input_files.h"
#include "driver/run_state.h"
#include "support/alloc_or_exit.h"

namespace {

// Runs a table of command lines through the two naming steps of the driver and compares the names
// left in the global run_state. Each row gives the option values, then the names expected after
// settle_aux_output_names, then those after adjust_aux_output_names_for_link. The second step
// works on the state the first one leaves, so their order is fixed. The fixture clears the input
// list and run_state after each row, and a separate test covers the choice of the sole compiled
// input.
struct naming_case {
    const char* label;
    std::vector<const char*> inputs;
    const char* output;
    bool no_link;
    const char* dump_dir;
    const char* dump_base;
    const char* dump_base_ext;
    int save_temps;
    bool save_temps_overrides;
    // Expected after the command line, then after the link adjustment.
    const char* want_dump_dir;
    const char* want_output_base;
    // Checked apart from the text, as it need not be its length: "foo" from -o foo is expected
    // with 0, but "dir/g" from -dumpbase with 5.
    std::size_t want_output_base_length;
    const char* want_link_dump_dir;
    // Counts the name without the dot that the link step adds: "ab." has 2 and "dir/x." has 5. The
    // plain -dumpdir value "f" gets no dot and has 1.
    std::size_t want_link_dump_dir_length;
};

// The dump names go into run_state as heap copies, not as pointers to the table's literals; null
// stays null, meaning that the option was not given.
char* copy(const char* text) { return text != nullptr ? strdup_or_exit(text) : nullptr; }
// Makes a null name comparable and printable, and keeps it distinct from an empty one.
std::string shown(const char* text) { return text != nullptr ? text : "(none)"; }

// Rows are filled by position, so a new field must go into each of them. For -o dir/x.exe with
// b.c, .exe is dropped and a dash added, giving "dir/x-", which the link step turns into "dir/x.".
// With x.c the input has the same base as the output, so the name is split into "dir/" and "x"
// instead.
const naming_case cases[] = {
    {"two inputs linked with -o",
     {"b.c", "d.c"},
     "ab",
     false,
     nullptr,
     nullptr,
     nullptr,
     0,
     false,
     "ab-",
     nullptr,
     0,
     "ab.",
     2},
    {"two inputs linked without -o",
     {"b.c", "d.c"},
     nullptr,
     false,
     nullptr,
     nullptr,
     nullptr,
     0,
     false,
     "a-",
     nullptr,
     0,
     "a.",
     1},
    {"one input linked with -o of its base",
     {"foo.c"},
     "foo",
     false,
     nullptr,
     nullptr,
     nullptr,
     0,
     false,
     nullptr,
     "foo",
     0,
     "foo.",
     3},
    {"-o dir/x.exe for b.c",
     {"b.c"},
     "dir/x.exe",
     false,
     nullptr,
     nullptr,
     nullptr,
     0,
     false,
     "dir/x-",
     nullptr,
     0,
     "dir/x.",
     5},
    {"-o dir/x.exe for x.c",
     {"x.c"},
     "dir/x.exe",
     false,
     nullptr,
     nullptr,
     nullptr,
     0,
     false,
     "dir/",
     "x",
     0,
     "dir/x.",
     5},
    {"-o dir/h.out keeps .out",
     {"b.c"},
     "dir/h.out",
     false,
     nullptr,
     nullptr,
     nullptr,
     0,
     false,
     "dir/h.out-",
     nullptr,
     0,
     "dir/h.out.",
     9},
    {"-save-temps=cwd drops the directory",
     {"b.c", "d.c"},
     "dir/h",
     false,
     nullptr,
     nullptr,
     nullptr,
     1,
     true,
     "h-",
     nullptr,
     0,
     "h.",
     1},
    {"-dumpdir with -c and two inputs",
     {"b.c", "d.c"},
     nullptr,
     true,
     "f",
     nullptr,
     nullptr,
     0,
     false,
     "f",
     nullptr,
     0,
     "f",
     1},
    {"-dumpbase g -dumpdir f with -c",
     {"b.c", "d.c"},
     nullptr,
     true,
     "f",
     "g",
     nullptr,
     0,
     false,
     "fg-",
     nullptr,
     0,
     "fg.",
     2},
    {"-dumpbase g- adds another dash",
     {"b.c", "d.c"},
     nullptr,
     true,
     "f",
     "g-",
     nullptr,
     0,
     false,
     "fg--",
     nullptr,
     0,
     "fg-.",
     3},
    {"-dumpbase dir/g drops -dumpdir",
     {"b.c"},
     nullptr,
     true,
     "f",
     "dir/g",
     nullptr,
     0,
     false,
     nullptr,
     "dir/g",
     5,
     "dir/g.",
     5},
    {"-dumpbase-ext .c matching", {"x.c"}, nullptr, true, nullptr, "x.c", ".c", 0, false, nullptr, "x", 1, "x.", 1},
    {"-c with -o names the output base",
     {"x.c"},
     "obj/y.o",
     true,
     nullptr,
     nullptr,
     nullptr,
     0,
     false,
     "obj/",
     "y",
     1,
     "obj/y.",
     5},
};

class AuxOutputNaming : public ::testing::TestWithParam<naming_case> {
protected:
    // Both the input list and run_state are global, and TearDown runs after a failed row too, so
    // no row sees the inputs or names of the one before.
    void TearDown() override
    {
        clear_input_files();
        reset_run_state_fields();
    }
};

TEST_P(AuxOutputNaming, NamesFollowTheOptions)
{
    const naming_case& c = GetParam();
    // The inputs must be recorded before the names are settled, since their number and base names
    // affect the result.
    for (const char* input : c.inputs)
        record_input_file(input, nullptr);
    run_state.output_name = c.output;
    run_state.output_given = c.output != nullptr;
    run_state.no_link = c.no_link;
    run_state.dump_dir = copy(c.dump_dir);
    run_state.dump_base = copy(c.dump_base);
    run_state.dump_base_ext = copy(c.dump_base_ext);
    run_state.save_temps_mode = c.save_temps;
    run_state.save_temps_overrides_dumpdir = c.save_temps_overrides;

    settle_aux_output_names();
    EXPECT_EQ(shown(run_state.dump_dir), shown(c.want_dump_dir)) << c.label;
    EXPECT_EQ(shown(run_state.output_base), shown(c.want_output_base)) << c.label;
    EXPECT_EQ(run_state.output_base_length, c.want_output_base_length) << c.label;
    // The mode goes in as 1 in the -save-temps=cwd row and must come out as SAVE_TEMPS_DUMP.
    if (c.save_temps != 0) {
        EXPECT_EQ(run_state.save_temps_mode, SAVE_TEMPS_DUMP) << c.label;
    }

    adjust_aux_output_names_for_link();
    EXPECT_EQ(shown(run_state.dump_dir), shown(c.want_link_dump_dir)) << c.label;
    EXPECT_EQ(run_state.dump_dir_length, c.want_link_dump_dir_length) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, AuxOutputNaming, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<naming_case>& info) {
                             // Test names may not hold the blanks and dashes of the labels, so the
                             // index is used; the label appears in the failure messages.
                             return "Case" + std::to_string(info.index);
                         });

TEST(AuxOutputNamingInputs, SoleCompiledInputSkipsLinkerInputs)
{
    // The language "*" marks a linker input, which is passed over but still takes an index. So the
    // result is -1 with no compiled input, 1 for a.c in second place, and -2 once there are two.
    record_input_file("-lm", "*");
    EXPECT_EQ(sole_compiled_input(), -1);
    record_input_file("a.c", nullptr);
    EXPECT_EQ(sole_compiled_input(), 1);
    record_input_file("b.c", nullptr);
    EXPECT_EQ(sole_compiled_input(), -2);
    // This test has no fixture to empty the global list for it.
    clear_input_files();
}

}  // namespace
