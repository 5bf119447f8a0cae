/*
 * Checks which level, reason, location, column and text the report routines pass to the engine's
 * diagnostic hook. The fixture maps a small main file, sets up two token records and installs a
 * hook that appends what it receives to one shared list. Each test calls the routines and then
 * reads that list by index, so the order of calls matters. The last test removes the hook and
 * expects the process to die.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics/annotated_location.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/location_expansion.h"
#include "line_map_fixture.h"

namespace {

struct seen_report {
    cpp_diagnostic_level level;
    cpp_warning_reason reason;
    location_t location;
    int column;
    std::string text;
};

// The hook is a plain function without access to the fixture, so its results go through this list.
// SetUp has to empty it, or the counts and indexes of the next test would be off.
std::vector<seen_report> seen;

// Returns true, which the report routines hand back to their callers. The text is formatted during
// the call, because the argument list can't be kept for later.
bool record(cpp_engine*, cpp_diagnostic_level level, cpp_warning_reason reason, annotated_location* where,
            const char* message, va_list* arguments)
{
    char text[256];
    // Formatting leaves a va_list in an indeterminate state, so it works on a copy and the
    // caller's list stays usable.
    va_list copy;
    va_copy(copy, *arguments);
    std::vsnprintf(text, sizeof text, message, copy);
    va_end(copy);
    // The column is recorded apart from the location because the line forms can override it.
    seen.push_back({level, reason, where->location_at(0), where->expanded(0).column, text});
    return true;
}

// Token records as the engine keeps them: an array whose records begin
// with their location.
struct token_record {
    location_t location;
    int kind;
};

class CppDiagnostics : public main_file_maps {
protected:
    void SetUp() override
    {
        map_main_file(3, 40);
        seen.clear();
        engine.on_diagnostic = record;
        engine.line_maps = &set;
        // The maps must exist before at() is used, so this follows map_main_file.
        tokens[0].location = at(2, 5);
        tokens[1].location = at(2, 9);
        // With the current token at the first record of the run, no token has been read yet, and a
        // report gets UNKNOWN_LOCATION.
        engine.cur_run_first = as_token(&tokens[0]);
        engine.cur_token = as_token(&tokens[0]);
        // The routines step back one record from the current token in units of this size. With a
        // different stride they would not land on the location that starts tokens[0].
        cpp_token_record_size = sizeof(token_record);
    }

    // The cast relies on location being the first member of the record, since that is where the
    // routines look for it.
    static pp_token* as_token(token_record* record) { return reinterpret_cast<pp_token*>(record); }

    cpp_engine engine{};
    token_record tokens[2]{};
};

// The current token is the next one to be read, so the report belongs to the record before it:
// with the engine at tokens[1], the location is that of tokens[0].
TEST_F(CppDiagnostics, CurrentTokenRoutinesUseTheTokenJustRead)
{
    EXPECT_TRUE(cpp_report_warning(&engine, CPP_WARN_MULTICHAR, "nothing read %d", 1));
    engine.cur_token = as_token(&tokens[1]);
    EXPECT_TRUE(cpp_report_pedantic(&engine, CPP_WARN_TRADITIONAL, "after %s", "one"));
    EXPECT_TRUE(cpp_report(&engine, CPP_LEVEL_ERROR, "plain"));
    EXPECT_TRUE(cpp_report_syshdr_warning(&engine, CPP_WARN_UNICODE, "syshdr"));
    // A fatal check, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].location, UNKNOWN_LOCATION);
    EXPECT_EQ(seen[0].text, "nothing read 1");
    EXPECT_EQ(seen[0].reason, CPP_WARN_MULTICHAR);
    EXPECT_EQ(seen[1].location, tokens[0].location);
    EXPECT_EQ(seen[1].level, CPP_LEVEL_PEDWARN);
    EXPECT_EQ(seen[1].text, "after one");
    EXPECT_EQ(seen[2].level, CPP_LEVEL_ERROR);
    EXPECT_EQ(seen[2].reason, CPP_WARN_NONE);
    EXPECT_EQ(seen[3].level, CPP_LEVEL_WARNING_SYSHDR);
}

TEST_F(CppDiagnostics, TraditionalModeUsesTheDirectiveOrTheLastLine)
{
    engine.options.traditional = 1;
    engine.directive_location = at(1, 1);
    engine.in_directive = true;
    cpp_report(&engine, CPP_LEVEL_WARNING, "in directive");
    engine.in_directive = false;
    cpp_report(&engine, CPP_LEVEL_WARNING, "outside");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].location, at(1, 1));
    EXPECT_EQ(seen[1].location, set.highest_line);
}

// A column of 0 means that the location's own column is kept: at(3, 4) with 0 reports column 4,
// and with 17 it reports column 17.
TEST_F(CppDiagnostics, LineFormsOverrideTheColumnOnlyWhenGiven)
{
    cpp_report_with_line(&engine, CPP_LEVEL_ERROR, at(3, 4), 0, "keep");
    cpp_report_warning_with_line(&engine, CPP_WARN_TRADITIONAL, at(3, 4), 17, "override");
    cpp_report_pedantic_with_line(&engine, CPP_WARN_NONE, at(3, 4), 0, "pedantic");
    cpp_report_syshdr_warning_with_line(&engine, CPP_WARN_NONE, at(3, 4), 0, "syshdr");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].column, 4);
    EXPECT_EQ(seen[1].column, 17);
    EXPECT_EQ(seen[1].level, CPP_LEVEL_WARNING);
    EXPECT_EQ(seen[2].level, CPP_LEVEL_PEDWARN);
    EXPECT_EQ(seen[3].level, CPP_LEVEL_WARNING_SYSHDR);
}

TEST_F(CppDiagnostics, ExplicitLocationsAndRanges)
{
    cpp_report_at(&engine, CPP_LEVEL_NOTE, at(1, 3), "at %s", "here");
    // One annotated location serves the three calls below, which take a pointer to it, while
    // cpp_report_at takes a bare location.
    annotated_location where(&set, at(2, 2));
    cpp_report_at_ranges(&engine, CPP_LEVEL_ERROR, &where, "ranges");
    cpp_report_warning_at(&engine, CPP_WARN_UNICODE, &where, "warning");
    cpp_report_pedantic_at(&engine, CPP_WARN_NONE, &where, "pedantic");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].location, at(1, 3));
    EXPECT_EQ(seen[0].text, "at here");
    EXPECT_EQ(seen[1].location, at(2, 2));
    EXPECT_EQ(seen[2].reason, CPP_WARN_UNICODE);
    EXPECT_EQ(seen[3].level, CPP_LEVEL_PEDWARN);
}

TEST_F(CppDiagnostics, ErrnoReportsNameTheError)
{
    // errno is set directly before each call, since other library calls in between could change
    // it. An empty file name is reported as stdout.
    errno = ENOENT;
    cpp_report_errno_for_file(&engine, CPP_LEVEL_ERROR, "", at(1, 1));
    errno = EACCES;
    cpp_report_errno_for_file(&engine, CPP_LEVEL_ERROR, "out.i", at(1, 1));
    // cpp_report_errno takes no location and falls back on the token just read, hence tokens[0].
    engine.cur_token = as_token(&tokens[1]);
    errno = EILSEQ;
    cpp_report_errno(&engine, CPP_LEVEL_ERROR, "converting to execution character set");
    ASSERT_EQ(seen.size(), 3u);
    // The expected endings are glibc's messages for these error numbers.
    EXPECT_EQ(seen[0].text, "stdout: No such file or directory");
    EXPECT_EQ(seen[0].location, at(1, 1));
    EXPECT_EQ(seen[1].text, "out.i: Permission denied");
    EXPECT_EQ(seen[2].text, "converting to execution character set: Invalid or incomplete multibyte or wide character");
    EXPECT_EQ(seen[2].location, tokens[0].location);
}

TEST_F(CppDiagnostics, MissingHookIsAnInternalError)
{
    engine.on_diagnostic = nullptr;
    // A death test runs the statement in a child process and matches the pattern against its error
    // output, so the test itself goes on. The two patterns show which of the inner routines
    // stopped the process.
    EXPECT_DEATH(cpp_report(&engine, CPP_LEVEL_ERROR, "x"), "cpp_diagnostic_at");
    EXPECT_DEATH(cpp_report_with_line(&engine, CPP_LEVEL_ERROR, 0, 0, "x"), "cpp_diagnostic_with_line");
}

}  // namespace
