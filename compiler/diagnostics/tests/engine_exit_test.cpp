// How the engine ends the process: fatal errors, the error limit,
// -Wfatal-errors, internal errors, confusion after errors and re-entry.
// Each early end writes what the printer still holds.

#include <gtest/gtest.h>

#include <cstdlib>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"

namespace {

class engine_exit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fast style forks and runs the statement directly in the child, which inherits the
        // engine as the test has set it up.
        GTEST_FLAG_SET(death_test_style, "fast");
        program_name = "tov";
        diagnostic_engine_init(global_diagnostic_engine, 4);
        engine = global_diagnostic_engine;
    }
    void TearDown() override
    {
        // A test may have finished the engine itself, which leaves no printer and nothing to
        // finish here.
        if (engine->printer)
            diagnostic_engine_finish(engine);
    }
    diagnostic_engine* engine = nullptr;
};

using testing::ExitedWithCode;

TEST_F(engine_exit, fatal_error_terminates_with_status_1)
{
    // The child's whole stderr is matched as one string, so ^ and $ pin the first and last byte
    // and the test also fails on extra output.
    EXPECT_EXIT(fatal_error(0, "no input files"), ExitedWithCode(1),
                "^tov: fatal error: no input files\ncompilation terminated\\.\n$");
}

TEST_F(engine_exit, fatal_error_keeps_buffered_output)
{
    // Without flushing, the first message is still in the printer when the fatal error ends the
    // process. It must come out, and ahead of the second one.
    pp_set_flush(engine->printer, false);
    EXPECT_EXIT(
        {
            error_at(location_t(0), "first");
            fatal_error(0, "second");
        },
        ExitedWithCode(1), "^tov: error: first\ntov: fatal error: second\ncompilation terminated\\.\n$");
}

TEST_F(engine_exit, error_limit_stops_before_the_next_diagnostic)
{
    // The limit is reached at "two" but acted on when the next diagnostic that is not a note
    // arrives. Notes that belong to the last error are therefore still printed, and the warning
    // ends the process without being shown.
    engine->error_limit = 2;
    EXPECT_EXIT(
        {
            error_at(location_t(0), "one");
            inform(location_t(0), "notes do not count");
            error_at(location_t(0), "two");
            inform(location_t(0), "notes still pass");
            warning_at(location_t(0), 0, "never printed");
        },
        ExitedWithCode(1),
        "^tov: error: one\ntov: note: notes do not count\ntov: error: two\n"
        "tov: note: notes still pass\ncompilation terminated due to -fmax-errors=2\\.\n$");
}

TEST_F(engine_exit, error_limit_flushes_buffered_output_and_final_line)
{
    engine->error_limit = 1;
    // The warning becomes an error and so uses up the limit of 1. The summary of such warnings
    // still follows the termination message.
    engine->warnings_are_errors = true;
    pp_set_flush(engine->printer, false);
    EXPECT_EXIT(
        {
            warning_at(location_t(0), 0, "made an error");
            error_at(location_t(0), "stopped");
        },
        ExitedWithCode(1),
        "^tov: error: made an error\ncompilation terminated due to -fmax-errors=1\\.\n"
        "tov: all warnings being treated as errors\n$");
}

TEST_F(engine_exit, fatal_errors_option_ends_after_the_first_error)
{
    // Unlike the error limit, this option ends the process right after the first error and does
    // not wait for another diagnostic.
    engine->errors_are_fatal = true;
    EXPECT_EXIT(
        {
            warning_at(location_t(0), 0, "warnings pass");
            error_at(location_t(0), "first");
            error_at(location_t(0), "second");
        },
        ExitedWithCode(1),
        "^tov: warning: warnings pass\ntov: error: first\n"
        "compilation terminated due to -Wfatal-errors\\.\n$");
}

// The stack trace of an internal error: frames of "pc function" and
// "<tab>file:line", then the footer line that asks for it.
#define FRAMES "(0x[0-9a-f]+ [^\n]*\n\t[^\n]*\n)+"
// The macros are string literals, so they join with the neighbouring literals into one regular
// expression.
#define BACKTRACE_FOOTER "Please include the complete backtrace with any bug report\\.\n"

TEST_F(engine_exit, internal_error_prints_the_footer_with_status_4)
{
    EXPECT_EXIT(internal_error("broken %d", 7), ExitedWithCode(4),
                "^tov: internal compiler error: broken 7\n" FRAMES
                "Please submit a full bug report, with preprocessed source \\(by using "
                "-freport-bug\\)\\.\n" BACKTRACE_FOOTER "See <[^>]*> for instructions\\.\n$");
    // The first child had its own copy of the engine, so this one again starts without errors.
    // With report_bug set, the request no longer mentions the option, and without a backtrace no
    // frames come before it.
    engine->report_bug = true;
    EXPECT_EXIT(internal_error_no_backtrace("nobt"), ExitedWithCode(4),
                "^tov: internal compiler error: nobt\n"
                "Please submit a full bug report, with preprocessed source\\.\n");
}

TEST_F(engine_exit, internal_error_after_errors_bails_out_with_program_name)
{
    EXPECT_EXIT(
        {
            pp_set_flush(engine->printer, false);
            error_at(location_t(0), "real problem");
            internal_error("follow-on");
        },
        ExitedWithCode(4), "^tov: error: real problem\ntov:0: confused by earlier errors, bailing out\n$");
}

TEST_F(engine_exit, failed_check_reports_an_internal_error)
{
    EXPECT_EXIT(internal_check_failed("src/x.c", 12, "f"), ExitedWithCode(4),
                "^tov: internal compiler error: in f, at src/x.c:12\n");
}

TEST_F(engine_exit, failed_check_without_engine_aborts)
{
    // Finished in the parent, so the child inherits an engine without a printer. The report then
    // lacks the program name, and the process aborts instead of exiting with status 4.
    diagnostic_engine_finish(engine);
    EXPECT_DEATH(internal_check_failed("x.c", 12, "f"), "^internal compiler error: in f, at x.c:12\n" FRAMES "$");
}

// An option name hook that reports an error itself. It runs while the engine is still busy with
// the outer diagnostic.
char* reporting_option_name(diagnostic_engine*, int, diagnostic_kind, diagnostic_kind)
{
    error_at(location_t(0), "inner");
    return nullptr;
}

TEST_F(engine_exit, reentry_is_reported_and_ends_with_status_4)
{
    engine->show_option_name = true;
    engine->option_name_hook = reporting_option_name;
    // The outer message was already formatted when the hook ran, so it is written before the
    // complaint about re-entry.
    EXPECT_EXIT(warning_at(location_t(0), 1, "outer"), ExitedWithCode(4),
                "^tov: warning: outer\ninternal compiler error: error reporting routines "
                "re-entered\\.\n" FRAMES "Please submit a full bug report");
}

// A decoder for format codes that the printer leaves to its client, such as %E. It re-enters the
// engine in the middle of formatting.
bool reporting_decoder(pp_context*, formatted_text_args*, const char*, int, bool, bool, bool, bool*, const char**)
{
    error_at(location_t(0), "inner");
    return true;
}

TEST_F(engine_exit, reentry_while_formatting_ends_cleanly)
{
    engine->printer->format_decoder = reporting_decoder;
    // The outer text is still unfinished at this point and is dropped. Only a newline comes before
    // the report.
    EXPECT_EXIT(error_at(location_t(0), "outer %E"), ExitedWithCode(4),
                "^\ninternal compiler error: error reporting routines re-entered\\.\n" FRAMES
                "Please submit a full bug report, with preprocessed source \\(by using "
                "-freport-bug\\)\\.\n" BACKTRACE_FOOTER "See <[^>]*> for instructions\\.\n$");
}

TEST_F(engine_exit, malformed_format_is_an_internal_error)
{
    // Mixing numbered and unnumbered arguments fails a check in pp_format. A warning does not
    // count as an error, so the full internal error is shown.
    EXPECT_EXIT(warning_at(location_t(0), 0, "%1$s %s", "a", "b"), ExitedWithCode(4),
                "^\ntov: internal compiler error: in pp_format, at [^\n]*pp_format.cpp:[0-9]+\n");
    // An error is counted before its message is formatted, so the failure
    // then counts as confusion after an earlier error.
    EXPECT_EXIT(error_at(location_t(0), "%1$s %s", "a", "b"), ExitedWithCode(4),
                "confused by earlier errors, bailing out\n$");
}

TEST_F(engine_exit, abort_on_error_aborts)
{
    engine->abort_on_error = true;
    // The message must reach stderr before the abort, or the cause would be lost.
    EXPECT_DEATH(error_at(location_t(0), "e"), "tov: error: e");
}

}  // namespace
