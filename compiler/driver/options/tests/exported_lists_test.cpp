// Exported option lists, rendered command lines and diagnostic names.
#include <gtest/gtest.h>

#include <cstdlib>

#include "option_test_support.h"
#include "options/exported_option_lists.h"
#include "support/alloc_or_exit.h"
#include "support/obstack.h"

namespace {

// Checks how quoted option lists are split and prefixed, how decoded options are rendered back to
// text, and how diagnostics get their option names and documentation pages. The fixture adds an
// obstack to the shared option state. Splitting and prefixing grow an object on it, which the test
// closes before reading. The rendering and naming calls return heap strings that the tests release
// with std::free.
class ExportedLists : public option_values_test {
protected:
    void SetUp() override
    {
        option_values_test::SetUp();
        obstack_init_sized(&stack, 0, 0, malloc_or_exit, std::free);
    }
    void TearDown() override
    {
        // Releasing to null gives back every chunk, so the obstack would need initialising again
        // before further use.
        obstack_release_to(&stack, nullptr);
        option_values_test::TearDown();
    }
    obstack stack{};
};

TEST_F(ExportedLists, SplitsQuotedArguments)
{
    std::size_t count = 0;
    // In the third item the quote is closed, an escaped quote follows and a new quote opens, which
    // joins up to it's.
    split_exported_option_list("'a' 'b c' 'it'\\''s'", &stack, &count);
    auto** arguments = static_cast<const char**>(obstack_close_object(&stack));
    ASSERT_EQ(count, 3u);
    EXPECT_STREQ(arguments[0], "a");
    EXPECT_STREQ(arguments[1], "b c");
    EXPECT_STREQ(arguments[2], "it's");
    // The array ends in a null pointer that count leaves out.
    EXPECT_EQ(arguments[3], nullptr);
    // Closing the first object lets the same obstack take a second one. The count must drop from 3
    // to 0, so it is set afresh and not added to.
    split_exported_option_list("", &stack, &count);
    arguments = static_cast<const char**>(obstack_close_object(&stack));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(arguments[0], nullptr);
}

TEST_F(ExportedLists, PrefixesAssemblerOptions)
{
    prefix_assembler_option_list("'-a' 'x y'", &stack);
    // The prefixed list is left open without a terminator, so the test adds one before it reads
    // the object as a string.
    obstack_append_byte(&stack, '\0');
    EXPECT_STREQ(static_cast<const char*>(obstack_close_object(&stack)), " '-Xassembler' '-a' '-Xassembler' 'x y'");
}

TEST(ExportedListsDeath, UnterminatedQuoteIsFatal)
{
    init_option_obstack();
    // The block runs in a child process, since the fatal error ends the process with status 1.
    EXPECT_EXIT(
        {
            program_name = "tov";
            diagnostic_engine_init(global_diagnostic_engine, 1);
            obstack stack;
            obstack_init_sized(&stack, 0, 0, malloc_or_exit, std::free);
            std::size_t count = 0;
            split_exported_option_list("'open", &stack, &count);
        },
        ::testing::ExitedWithCode(1), "malformed 'COLLECT_TOV_OPTIONS'");
}

TEST_F(ExportedLists, RendersRecordedOptions)
{
    read({"-O2", "-o", "x.o", "-c", "-DX", "-Wall", "-g"});
    char* line = render_command_line(last_decoded.data(), last_decoded.size());
    // The output file with its argument, the macro and the warning option are left out.
    EXPECT_STREQ(line, "-O2 -c -g");
    std::free(line);
    read({"-O2", "-g"});
    char* producer = render_producer_string("C", last_decoded.data(), last_decoded.size());
    EXPECT_STREQ(producer, "C 13.3.0 -O2 -g");
    std::free(producer);
    read({"-flto=auto", "-fdump-tree-all", "-cpp=x"});
    line = render_command_line(last_decoded.data(), last_decoded.size());
    // Here -flto=auto shrinks to -flto, and the dump and -cpp= options vanish.
    EXPECT_STREQ(line, "-flto");
    std::free(line);
    // No options still give a heap string, so the caller can free the result without a special
    // case.
    char* empty = render_command_line(nullptr, 0);
    EXPECT_STREQ(empty, "");
    std::free(empty);
}

TEST_F(ExportedLists, DiagnosticNamesAndPages)
{
    int unused = static_cast<int>(option_named("-Wunused"));
    char* name = option_name_for_diagnostic(engine, unused, DIAG_WARNING, DIAG_ERROR);
    // The two kinds are the original and the final one: a warning that became an error is named in
    // the -Werror= form.
    EXPECT_STREQ(name, "-Werror=unused");
    std::free(name);
    name = option_name_for_diagnostic(engine, unused, DIAG_WARNING, DIAG_WARNING);
    EXPECT_STREQ(name, "-Wunused");
    std::free(name);
    EXPECT_EQ(option_name_for_diagnostic(engine, 0, DIAG_WARNING, DIAG_WARNING), nullptr);
    // Index 0 gives no name above, but with this flag set a warning raised to an error is put down
    // to plain -Werror.
    engine->warnings_are_errors = true;
    name = option_name_for_diagnostic(engine, 0, DIAG_WARNING, DIAG_ERROR);
    EXPECT_STREQ(name, "-Werror");
    std::free(name);
    char* url = option_documentation_url(static_cast<int>(option_named("-Wanalyzer-null-argument")));
    EXPECT_NE(std::string(url).find("tov/Static-Analyzer-Options.html#index-Wanalyzer-null-argument"),
              std::string::npos);
    std::free(url);
    url = option_documentation_url(static_cast<int>(option_named("-Wampersand")));
    EXPECT_NE(std::string(url).find("vamfortran/Error-and-Warning-Options.html#index-Wampersand"), std::string::npos);
    std::free(url);
    EXPECT_EQ(option_documentation_url(0), nullptr);
}

}  // namespace
