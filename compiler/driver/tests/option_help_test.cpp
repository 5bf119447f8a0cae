// The option-table help printer: classes, headings and option lines.
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/diagnostic_engine.h"
#include "driver/option_help.h"
#include "options/decoded_option.h"
#include "options/option_finalization.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"

namespace {

// Checks the text handle_help_argument prints for --help= arguments: the heading of a class or
// language, the option lines with their wrapping or states, and the messages for bad words. The
// fixture prepares a pair of option value records for each test, and help_for runs the printer on
// them while capturing standard output. What was printed is remembered per values record, so a
// full listing needs a record that has not been used for it before. The option obstack is shared
// by the whole process and set up just once.
constexpr std::uint32_t language_c = 1u << 3;

class OptionHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gtest makes a new fixture object for each test, but the obstack outlives them, so a
        // second initialisation has to be avoided.
        if (!option_obstack_ready())
            init_option_obstack();
        init_options_struct(&values_, &was_set_);
        // A fixed width keeps the output independent of the terminal; the wrapping test counts on
        // 80 columns.
        setenv("COLUMNS", "80", 1);
    }
    // Works on the fixture's own record, so a second call for the same class within one test does
    // not list the options again.
    std::string help_for(const char* argument)
    {
        ::testing::internal::CaptureStdout();
        handle_help_argument(&values_, language_c, argument);
        return ::testing::internal::GetCapturedStdout();
    }
    option_values values_{};
    option_values was_set_{};
};

TEST_F(OptionHelp, TheWordCSelectsTheLanguage)
{
    // "c" is also the first letter of "common", yet it has to select the language.
    std::string text = help_for("c");
    EXPECT_EQ(text.rfind("The following options are supported by the language C:\n", 0), 0u) << text.substr(0, 200);
}

TEST_F(OptionHelp, ClassesHaveTheirHeadingsAndPrintEachOptionOnce)
{
    std::string first = help_for("common");
    EXPECT_EQ(first.rfind("The following options are language-independent:\n", 0), 0u);
    EXPECT_NE(first.find("\n  -fsyntax-only "), std::string::npos);
    // The first call marked the options of this class as printed in values_, so the note takes the
    // place of the option lines.
    std::string again = help_for("common");
    EXPECT_NE(again.find(" All options with the desired characteristics have already been displayed\n"),
              std::string::npos);
}

TEST_F(OptionHelp, EachClassHasItsHeading)
{
    struct heading_case {
        const char* argument;
        const char* first_line;
    };
    // "OPT" shows that a word may be shortened and written in capitals. In "warnings,common" the
    // heading is that of "common", although it comes second. Excluding C with "^c" turns
    // "supported by the language" into "specific to just the language".
    const heading_case cases[] = {
        {"optimizers", "The following options control optimizations:\n"},
        {"OPT", "The following options control optimizations:\n"},
        {"target", "The following options are target specific:\n"},
        {"warnings", "The following options control compiler warning messages:\n"},
        {"params", "The following options control parameters:\n"},
        {"common", "The following options are language-independent:\n"},
        {"warnings,common", "The following options are language-independent:\n"},
        {"undocumented", "The following options are not documented:\n"},
        {"separate", "The following options take separate arguments:\n"},
        {"joined", "The following options take joined arguments:\n"},
        {"fortran", "The following options are supported by the language Fortran:\n"},
        {"fortran,^c", "The following options are specific to just the language Fortran:\n"},
    };
    for (const heading_case& c : cases) {
        // New records for each row: the classes overlap, and options printed for one row would
        // count as already displayed in the next.
        option_values values{};
        option_values was_set{};
        init_options_struct(&values, &was_set);
        ::testing::internal::CaptureStdout();
        handle_help_argument(&values, language_c, c.argument);
        std::string text = ::testing::internal::GetCapturedStdout();
        // The + 1 keeps the newline in the compared text. With no newline at all, npos + 1 wraps
        // to 0 and the empty string fails the comparison.
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.first_line) << "--help=" << c.argument;
    }
}

TEST_F(OptionHelp, OptionLinesAreWrappedToTheColumns)
{
    // A record of its own: what was printed is kept per option values record.
    static option_values fresh_values{};
    static option_values fresh_was_set{};
    init_options_struct(&fresh_values, &fresh_was_set);
    ::testing::internal::CaptureStdout();
    handle_help_argument(&fresh_values, language_c, "common");
    std::string text = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(text.find("\n  -fsyntax-only               Check the input for syntax and semantic errors\n"),
              std::string::npos)
        << text.substr(0, 400);
    std::size_t wrapped = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // A line passes the width only when its piece of text has no place to cut.
        if (line.size() > 80 && line.rfind("  ", 0) == 0) {
            // (A column wider than the line leaves no room, so its text is whole.)
            if (line.find(' ', 2) < 29) {
                // The name column takes positions 0 to 29 and the description starts at 30. A
                // blank from there on would have been a place to cut, so an overlong line must not
                // have one.
                EXPECT_EQ(line.find(' ', 30), std::string::npos) << line;
            }
        }
        // Thirty leading blanks mark a continuation line, whose name column is empty. Counting
        // them makes sure that the listing really exercised the wrapping.
        if (line.rfind(std::string(30, ' '), 0) == 0)
            ++wrapped;
        start = end + 1;
    }
    EXPECT_GT(wrapped, 0u) << "no description was long enough to wrap";
}

TEST_F(OptionHelp, WithoutQTheLinesShowTheOptionStates)
{
    // With this value at 1 the lines carry a state instead of a description: -fverbose-asm, set to
    // 1 just below, reads [enabled], and -fsyntax-only names the languages it is available in.
    set_option_integer_value(&values_, OPT_quiet, 1);
    set_option_integer_value(&values_, OPT_fverbose_asm, 1);
    std::string text = help_for("common");
    EXPECT_NE(text.find("\n  -fverbose-asm               \t\t[enabled]\n"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("\n  -fsyntax-only               \t\t[available in Ada, AdaSCIL, AdaWhy, D, Fortran,"),
              std::string::npos);
    EXPECT_EQ(text.find("Check the code for syntax errors"), std::string::npos);
}

TEST_F(OptionHelp, BadWordsAreReportedAndSkipped)
{
    struct word_case {
        const char* argument;
        const char* message;
    };
    // One row for each way a word can fail: "o" is too short to single out one class, unlike "OPT"
    // above, "bogus" fits none, and "^" has nothing after it to exclude.
    const word_case cases[] = {
        {"o", "warning: '--help' argument 'o' is ambiguous, please be more specific"},
        {"bogus", "warning: unrecognized argument to '--help=' option: 'bogus'"},
        {"^", "error: missing argument to '--help=^'"},
    };
    diagnostic_engine_init(global_diagnostic_engine, 0);
    for (const word_case& c : cases) {
        ::testing::internal::CaptureStderr();
        // help_for captures standard output while standard error is being captured here; gtest
        // keeps a separate capture for each stream, so the two may nest.
        std::string out = help_for(c.argument);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << "--help=" << c.argument << ": " << err;
        EXPECT_EQ(out, "") << "--help=" << c.argument;
    }
}

TEST_F(OptionHelp, DriverMaskPrintsNothing)
{
    ::testing::internal::CaptureStdout();
    // "common" prints a listing under language_c in the tests above, so the mask alone accounts
    // for the silence here.
    handle_help_argument(&values_, OPTF_DRIVER, "common");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
