/*
 * Tests how the main file is opened: the first buffer and line map, the line markers at the head
 * of preprocessed input, the choice of search chain and the later change into a system header.
 * SetUp() enters no file here, so open_main() starts from an empty buffer stack. Options are set
 * before the call because the open acts on them. Where markers matter, first_word() lexes one
 * token to show where reading goes on.
 */
#include "include_fixture.h"

#include "token_stream/token_stream.h"

#include <string>
#include <vector>

namespace {

class MainFile : public include_fixture {
protected:
    const char* open_main(const std::string& name, bool inject = false)
    {
        // A deque does not move its elements when it grows at the end, so the name passed on stays
        // valid for as long as the fixture.
        names.push_back(name);
        return cpp_open_main_file(engine, names.back().c_str(), inject);
    }

    const ordinary_line_map* newest_map() { return linemap_last_ordinary_map(&maps); }
};

TEST_F(MainFile, OpeningEntersTheFileAndRecordsItsStart)
{
    write_file("main.c", "int main;\n");
    engine->options.deps_style = 1;
    const char* recorded = open_main(path("main.c"));
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(std::string(recorded), path("main.c"));
    EXPECT_EQ(internals()->buffer->file, internals()->main_file);
    EXPECT_EQ(buffer_text(internals()->buffer), "int main;\n");
    EXPECT_EQ(newest_map()->first_line, 1u);
    EXPECT_EQ(cpp_main_file_location(engine), newest_map()->map_start);
    const deps_state* deps = internals()->deps;
    ASSERT_NE(deps, nullptr);
    // The test names no target, so the open must have added one itself, along with the main file
    // as first dependency.
    EXPECT_EQ(deps->targets.count, 1u);
    ASSERT_EQ(deps->deps.count, 1u);
    EXPECT_EQ(std::string(deps->deps.elements[0]), path("main.c"));
}

TEST_F(MainFile, InjectedOrPreprocessedMainFileStartsBeforeLineOne)
{
    write_file("main.c", "x\n");
    ASSERT_NE(open_main(path("main.c"), true), nullptr);
    EXPECT_EQ(newest_map()->first_line, 0u);
}

TEST_F(MainFile, PreprocessedInputIsPlacedOnLineOne)
{
    write_file("main.i", "int x;\n");
    engine->options.preprocessed_input = 1;
    ASSERT_NE(open_main(path("main.i")), nullptr);
    EXPECT_EQ(newest_map()->first_line, 1u);
    EXPECT_EQ(newest_map()->reason, LC_RENAME_VERBATIM);
    EXPECT_EQ(std::string(newest_map()->file), path("main.i"));
}

std::vector<std::string>& recorded_directories()
{
    static std::vector<std::string> directories;
    return directories;
}

// The callback has no user data, so it writes to the shared list, which the loop below clears for
// each case.
void record_directory(cpp_engine*, const char* directory) { recorded_directories().push_back(directory); }

// The text the lexer hands out after opening the main file, spelled.
std::string first_word(cpp_engine* engine)
{
    const pp_token* token = _cpp_lex_token(engine);
    // A token of another kind gives its number as text, so a failed comparison shows what was read
    // and no identifier is taken from a token without one.
    if (token->kind != CPP_NAME)
        return "(kind " + std::to_string(token->kind) + ")";
    return node_name(token->value.ident.node);
}

TEST_F(MainFile, PreprocessedInputTakesItsLeadingLineMarker)
{
    write_file("main.i", "# 1 \"orig.c\"\nint x;\n");
    engine->options.preprocessed_input = 1;
    // Opening the file already lexes the marker line, so this has to run after the option is set
    // and before the open.
    cpp_after_options(engine);
    const char* recorded = open_main(path("main.i"));
    ASSERT_NE(recorded, nullptr);
    // The name comes from the marker and not from the path that was opened.
    EXPECT_EQ(std::string(recorded), "orig.c");
    EXPECT_EQ(newest_map()->first_line, 1u);
    EXPECT_EQ(maps.ordinary_used, 1u) << "the marker's map replaces the entry map";
    EXPECT_EQ(first_word(engine), "int");
}

TEST_F(MainFile, ASecondMarkerEndingInTwoSlashesNamesTheWorkingDirectory)
{
    struct marker_case {
        const char* second_line;
        const char* directory;  // null: the line is read again, as a line marker
        const char* file_after;
    };
    // "/build/dir//" loses both slashes and is reported as "/build/dir", leaving orig.c as the
    // file. One slash is not enough, and "//" has nothing in front of the slashes, so those two
    // lines act as ordinary markers and name the file.
    const marker_case cases[] = {
        {"# 1 \"/build/dir//\"\n", "/build/dir", "orig.c"},
        {"# 1 \"/build/dir/\"\n", nullptr, "/build/dir/"},
        {"# 1 \"//\"\n", nullptr, "//"},
    };
    for (const marker_case& c : cases) {
        // The cases share one test body, so each rebuilds the engine and the directory tree. The
        // framework's own TearDown() ends the last one.
        TearDown();
        SetUp();
        recorded_directories().clear();
        internals()->callbacks.on_dir_change = record_directory;
        write_file("main.i", std::string("# 1 \"orig.c\"\n") + c.second_line + "int x;\n");
        engine->options.preprocessed_input = 1;
        cpp_after_options(engine);
        ASSERT_NE(open_main(path("main.i")), nullptr) << c.second_line;
        if (c.directory)
            EXPECT_EQ(recorded_directories(), std::vector<std::string>{c.directory});
        else
            EXPECT_TRUE(recorded_directories().empty()) << c.second_line;
        // In the null cases the second marker takes effect only while this token is lexed, so the
        // file name has to be checked afterwards.
        EXPECT_EQ(first_word(engine), "int") << c.second_line;
        EXPECT_EQ(std::string(newest_map()->file), c.file_after) << c.second_line;
    }
}

TEST_F(MainFile, MissingMainFileIsReportedAndGivesNull)
{
    EXPECT_EQ(open_main("nope.c"), nullptr);
    EXPECT_EQ(internals()->buffer, nullptr);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], (recorded_report{CPP_LEVEL_FATAL, CPP_WARN_NONE, "nope.c: No such file or directory"}));
}

TEST_F(MainFile, MainSearchSelectsTheChain)
{
    write_file("Q/main.c", "");
    // The bracket chain is null, so Q/main.c can only be reached through the quote chain.
    set_chains({dir("Q")}, nullptr);
    engine->options.main_search = 2;
    const char* recorded = open_main("main.c");
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(std::string(recorded), path("Q/main.c"));
}

TEST_F(MainFile, MainSearchWithoutItsChainIsAnInternalError)
{
    // No chains are set in this test, so the selected search has no directory to start from.
    engine->options.main_search = 3;
    EXPECT_EQ(open_main("main.c"), nullptr);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_INTERNAL);
}

struct retrofit_case {
    const char* main_name;
    unsigned expected_level;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const retrofit_case& c, std::ostream* out) { *out << c.main_name; }

class Retrofit : public MainFile, public ::testing::WithParamInterface<retrofit_case> {};

TEST_P(Retrofit, MainFileInASystemDirectoryBecomesASystemHeader)
{
    write_file("inc/x.h", "");
    // The path of incx.h also begins with that of inc, so the directory may match only where a
    // separator follows it.
    write_file("incx.h", "");
    search_dir* system = dir("inc", 1);
    set_chains({dir("other"), system}, nullptr);
    ASSERT_NE(open_main(path(GetParam().main_name)), nullptr);
    // Cleared so that the last check proves the call below sets it again.
    internals()->guard_valid = 0;
    cpp_retrofit_as_include(engine);
    EXPECT_EQ(internals()->buffer->sysp, GetParam().expected_level);
    EXPECT_EQ(newest_map()->sysp, GetParam().expected_level);
    // Both sides are truth values: the directory must be the system one exactly when level 1 is
    // expected.
    EXPECT_EQ(internals()->main_file->dir == system, GetParam().expected_level == 1);
    EXPECT_TRUE(internals()->guard_valid);
}

INSTANTIATE_TEST_SUITE_P(Names, Retrofit, ::testing::Values(retrofit_case{"inc/x.h", 1}, retrofit_case{"incx.h", 0}));

TEST_F(MainFile, RetrofitNeedsTheMainBufferAlone)
{
    write_file("main.c", "");
    write_file("x.h", "");
    ASSERT_NE(open_main(path("main.c")), nullptr);
    names.push_back(path("x.h"));
    // The second buffer is what makes the call below invalid, so the push must succeed. The death
    // test runs in a child process and leaves this one alive.
    ASSERT_TRUE(push_include(engine, names.back().c_str(), false, INC_INCLUDE, 0));
    EXPECT_DEATH(cpp_retrofit_as_include(engine), "cpp_retrofit_as_include");
}

TEST_F(MainFile, MarkingASystemHeaderRenamesTheCurrentMap)
{
    write_file("main.c", "");
    ASSERT_NE(open_main(path("main.c")), nullptr);
    // Both flags set give level 2. With the first one false the level is 0, whatever the second
    // one says.
    cpp_mark_system_header(engine, true, true);
    EXPECT_EQ(internals()->buffer->sysp, 2);
    // The level belongs to a map, so a change within the file needs a new map with the same name.
    EXPECT_EQ(newest_map()->reason, LC_RENAME);
    EXPECT_EQ(newest_map()->sysp, 2);
    EXPECT_EQ(std::string(newest_map()->file), path("main.c"));
    cpp_mark_system_header(engine, false, true);
    EXPECT_EQ(internals()->buffer->sysp, 0);
}

}  // namespace
