// Command-line processing and the driver's option handling, observed in the
// run state, the switch table and the input list after the specs set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/input_files.h"
#include "driver/run_state.h"
#include "driver/switch_table.h"
#include "options/option_values.h"

namespace {

// The steps of a run up to the specs set-up, on a driver that can be reset.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TOV_EXEC_PREFIX", "/opt/t/lib/tov/", 1);
        // A value left in the caller's environment could change the result; TOV_COMPARE_DEBUG, for
        // one, adds a switch.
        for (const char* name : {"COMPILER_PATH", "LIBRARY_PATH", "LPATH", "TOV_COMPARE_DEBUG"})
            unsetenv(name);
    }
    void TearDown() override
    {
        // TearDown runs before the destructor, so the driver drops its state while the argument
        // strings still exist. Tests that reset in a loop get here with a driver already reset, so
        // a second reset must do no harm.
        driver_.reset_state();
        unsetenv("TOV_EXEC_PREFIX");
    }
    // Runs the start-up steps in the order the driver needs and stops before any input is
    // compiled. It frees the words of the previous call first, so a test that calls it again must
    // call reset_state in between.
    void process(std::vector<const char*> words)
    {
        words.insert(words.begin(), "tov");
        release_words();
        // The driver takes a char** like that of main, so each word is a writable heap copy owned
        // by storage_.
        for (const char* word : words)
            storage_.push_back(strdup(word));
        storage_.push_back(nullptr);
        // Taken from words, so the program name is counted and the closing null is not.
        int argc = static_cast<int>(words.size());
        // Read only after the last push_back, which could move the array. expand_response_files
        // gets the address of this local pointer and may redirect it; storage_ still owns the
        // original words.
        char** argv = storage_.data();
        driver_.record_program_name(argv[0]);
        driver_.expand_response_files(&argc, &argv);
        driver_.decode_command_line(argc, argv);
        driver_.setup_process();
        driver_.build_multilib_specs();
        driver_.load_specs();
    }
    // Names are stored without their leading dash. The first match is returned as a pointer into
    // the current table, so it must not be used after a reset.
    static const saved_switch* find_switch(const char* name)
    {
        for (std::size_t i = 0; i < current_switches->count; ++i)
            if (std::strcmp(current_switches->entries[i].name, name) == 0)
                return &current_switches->entries[i];
        return nullptr;
    }
    // Writes each input as language:name, with "-" where no language is set: a.o gives "-:a.o" and
    // the linker input -lm gives "*:-lm".
    static std::vector<std::string> inputs()
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < input_files.count; ++i) {
            const input_file_record& input = input_files.entries[i];
            out.push_back(std::string(input.language != nullptr ? input.language : "-") + ":" + input.name);
        }
        return out;
    }
    void release_words()
    {
        // The closing null is in storage_ too; free accepts it.
        for (char* word : storage_)
            std::free(word);
        storage_.clear();
    }
    ~CommandLine() override { release_words(); }

    driver driver_{true, false};
    std::vector<char*> storage_;
};

TEST_F(CommandLine, AnObjectiveCInputAddsTheSharedRuntimeUnlessStatic)
{
    struct hook_case {
        std::vector<const char*> words;
        bool added;
    };
    // The .mi suffix counts like .m, and the position of the static option does not matter. A file
    // named just ".m" has no base before the suffix and does not count as Objective-C.
    const hook_case cases[] = {
        {{"x.m"}, true},
        {{"x.mi"}, true},
        {{"x.m", "-static"}, false},
        {{"-static-libtov", "x.m"}, false},
        {{"--static", "x.m"}, false},
        {{".m"}, false},
        {{"x.c"}, false},
    };
    for (const hook_case& c : cases) {
        process(c.words);
        const saved_switch* shared = find_switch("shared-libtov");
        EXPECT_EQ(shared != nullptr, c.added) << c.words[0] << " (" << c.words.size() << " words)";
        if (shared != nullptr) {
            EXPECT_TRUE(shared->validated);
        }
        // Needed before the next process call, which frees the words this run was given.
        driver_.reset_state();
    }
}

TEST_F(CommandLine, CompileOnlyOptionsInAnySpellingStopTheLink)
{
    struct link_case {
        std::vector<const char*> words;
        bool no_link;
        bool preprocess_only;
    };
    // The long spellings must act like the short ones. Only -E and --preprocess set both flags; -c
    // and -S stop the link alone.
    const link_case cases[] = {
        {{"x.c"}, false, false},
        {{"-c", "x.c"}, true, false},
        {{"--compile", "x.c"}, true, false},
        {{"-S", "x.c"}, true, false},
        {{"--assemble", "x.c"}, true, false},
        {{"-E", "x.c"}, true, true},
        {{"--preprocess", "x.c"}, true, true},
    };
    for (const link_case& c : cases) {
        process(c.words);
        EXPECT_EQ(run_state.no_link, c.no_link) << c.words[0];
        EXPECT_EQ(run_state.preprocess_only, c.preprocess_only) << c.words[0];
        driver_.reset_state();
    }
}

TEST_F(CommandLine, PassThroughOptionsAndLinkerInputs)
{
    // -Wl, is split at its commas into two linker inputs, which keep their place before a.o. The
    // word after -Xlinker, -Xassembler or -Xpreprocessor is taken whole, so -s and -c1 are not
    // read as driver options. The two commas in -Wa,-a,,-b produce an empty assembler option
    // between -a and -b.
    process({"-Wl,-rpath,/x", "a.o", "-Xlinker", "-s", "-lm", "-Wa,-a,,-b", "-Xassembler", "-c1", "-Wp,-DX",
             "-Xpreprocessor", "-P"});
    EXPECT_EQ(inputs(), (std::vector<std::string>{"*:-rpath", "*:/x", "-:a.o", "*:-s", "*:-lm"}));
    ASSERT_EQ(run_state.assembler_options.length(), 4u);
    EXPECT_STREQ(run_state.assembler_options[0], "-a");
    EXPECT_STREQ(run_state.assembler_options[1], "");
    EXPECT_STREQ(run_state.assembler_options[2], "-b");
    EXPECT_STREQ(run_state.assembler_options[3], "-c1");
    ASSERT_EQ(run_state.preprocessor_options.length(), 2u);
    EXPECT_STREQ(run_state.preprocessor_options[0], "-DX");
    EXPECT_STREQ(run_state.preprocessor_options[1], "-P");
    // These options live on only in the lists above; saved as switches too, they could be passed
    // on twice.
    for (const char* name : {"Wl,-rpath,/x", "Xlinker", "lm", "Wa,-a,,-b", "Xassembler"})
        EXPECT_EQ(find_switch(name), nullptr) << name;
}

TEST_F(CommandLine, SwitchesKeepTheirNamesAndArguments)
{
    process({"-L", "dir", "-Ldir", "-o", "out", "-Wno-bogus", "-bogus", "-O2", "x.c"});
    std::vector<std::string> names;
    for (std::size_t i = 0; i < current_switches->count; ++i)
        names.push_back(current_switches->entries[i].name);
    // The separate and the joined form are both stored under the joined name.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Ldir"), 2);
    const saved_switch* output = find_switch("o");
    ASSERT_NE(output, nullptr);
    ASSERT_NE(output->arguments, nullptr);
    EXPECT_STREQ(output->arguments[0], "out");
    // The argument list ends with a null pointer, so it needs no count.
    EXPECT_EQ(output->arguments[1], nullptr);
    EXPECT_STREQ(run_state.output_name, "out");
    const saved_switch* negative = find_switch("Wno-bogus");
    ASSERT_NE(negative, nullptr);
    EXPECT_TRUE(negative->known);
    EXPECT_TRUE(negative->validated) << "the specs mention W* switches";
    const saved_switch* unknown = find_switch("bogus");
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->known);
    EXPECT_FALSE(unknown->validated);
    // The table ends with an empty entry.
    EXPECT_EQ(current_switches->entries[current_switches->count].name, nullptr);
}

TEST_F(CommandLine, TheSwitchTableGrowsFromSixteenByDoubling)
{
    // Twenty switches overflow the first 16 entries, and one doubling gives 32. The count is
    // checked with "at least" because the driver may add switches of its own.
    std::vector<const char*> words(20, "-O2");
    process(words);
    EXPECT_GE(current_switches->count, 20u);
    EXPECT_EQ(current_switches->capacity, 32u);
}

TEST_F(CommandLine, HelpAndVersionAloneMayReadUnsetVariables)
{
    struct help_case {
        std::vector<const char*> words;
        bool allowed;
        bool dummy_input;
    };
    // The two results are independent: -v alone may read unset variables but gets no dummy input,
    // while --target-help gets the input without the permission. A second --help or a real input
    // file takes the permission away.
    const help_case cases[] = {
        {{"--help"}, true, true},
        {{"--version", "--help"}, true, true},
        {{"--help", "--help"}, false, true},
        {{"-v"}, true, false},
        {{"-v", "x.c"}, false, false},
        {{"--target-help"}, false, true},
        {{"--help", "x.c"}, false, false},
    };
    for (const help_case& c : cases) {
        process(c.words);
        EXPECT_EQ(run_state.undefined_env_allowed, c.allowed) << c.words[0] << " (" << c.words.size() << " words)";
        // The order of the tests matters: entries[0] is read only when there is one input, and its
        // language, which can be null for a plain file, only once the name has matched.
        bool dummy = input_files.count == 1 && std::strcmp(input_files.entries[0].name, "help-dummy") == 0 &&
                     std::strcmp(input_files.entries[0].language, "c") == 0;
        EXPECT_EQ(dummy, c.dummy_input) << c.words[0];
        driver_.reset_state();
    }
}

TEST_F(CommandLine, CompareDebugFromTheOptionAndFromTheEnvironment)
{
    setenv("SOURCE_DATE_EPOCH", "5", 1);
    process({"-fcompare-debug", "x.c"});
    // The bare option is stored with -gtoggle as its value, so the bare name must not be found.
    EXPECT_NE(find_switch("fcompare-debug=-gtoggle"), nullptr);
    EXPECT_EQ(find_switch("fcompare-debug"), nullptr);
    EXPECT_STREQ(std::getenv("SOURCE_DATE_EPOCH"), "5") << "an existing date is kept";
    EXPECT_NE(compare_debug_switches, nullptr) << "the second run has its own switch table";
    driver_.reset_state();
    unsetenv("SOURCE_DATE_EPOCH");

    // The variable's text becomes the option's value, as if -fcompare-debug=-O1 had been typed;
    // "0" below leaves the comparison off.
    setenv("TOV_COMPARE_DEBUG", "-O1", 1);
    process({"x.c"});
    EXPECT_NE(find_switch("fcompare-debug=-O1"), nullptr);
    driver_.reset_state();
    setenv("TOV_COMPARE_DEBUG", "0", 1);
    process({"x.c"});
    EXPECT_EQ(run_state.compare_debug_state, 0);
    unsetenv("TOV_COMPARE_DEBUG");
}

TEST_F(CommandLine, PipeGivesWayToSaveTemps)
{
    ::testing::internal::CaptureStderr();
    process({"-pipe", "-save-temps", "x.c"});
    std::string messages = ::testing::internal::GetCapturedStderr();
    // The message is matched in two pieces, so the quoting around the option names does not
    // matter.
    EXPECT_NE(messages.find("-pipe"), std::string::npos) << messages;
    EXPECT_NE(messages.find(" ignored because "), std::string::npos) << messages;
    EXPECT_EQ(driver_options->x_pipe, 0);
    EXPECT_EQ(run_state.save_temps_mode, SAVE_TEMPS_DUMP);
}

}  // namespace
