// The option-table help printer: classes, headings and option lines.
#include <gtest/gtest.h>

#include <string>

#include "driver/option_help.h"
#include "options/decoded_option.h"
#include "options/option_finalization.h"
#include "options/option_table.h"
#include "options/option_values.h"

namespace {

constexpr std::uint32_t language_c = 1u << 3;

class OptionHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!option_obstack_ready())
            init_option_obstack();
        init_options_struct(&values_, &was_set_);
        setenv("COLUMNS", "80", 1);
    }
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
    std::string text = help_for("c");
    EXPECT_EQ(text.rfind("The following options are supported by the language C:\n", 0), 0u) << text.substr(0, 200);
}

TEST_F(OptionHelp, ClassesHaveTheirHeadingsAndPrintEachOptionOnce)
{
    std::string first = help_for("common");
    EXPECT_EQ(first.rfind("The following options are language-independent:\n", 0), 0u);
    EXPECT_NE(first.find("\n  -fsyntax-only "), std::string::npos);
    std::string again = help_for("common");
    EXPECT_NE(again.find(" All options with the desired characteristics have already been displayed\n"),
              std::string::npos);
}

TEST_F(OptionHelp, DriverMaskPrintsNothing)
{
    ::testing::internal::CaptureStdout();
    handle_help_argument(&values_, OPTF_DRIVER, "common");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
