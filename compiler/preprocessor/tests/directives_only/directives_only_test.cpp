/*
 * Runs whole main files through cpp_directive_only_process and compares what its callback is
 * handed. run() starts an engine, lets configure() set options, opens the text as the main file
 * and passes receive() as the callback, which folds text, locations and module tokens into one
 * string. Options must be set before open_main(), which settles them. The tests then compare that
 * string, the line count, the macros left defined or the recorded reports. Starting a new engine
 * does not clear those reports, so a test that checks them over several runs clears them itself.
 */
#include "main_file_fixture.h"

#include "preprocessor/directives_only.h"
#include "preprocessor/token_spelling.h"

#include <cstdarg>

namespace {

// What the client is handed: text as it is, "[L n]" for a new location on
// line n, "<spelling>" for each token of a module control line.
struct dironly_output {
    // receive() is static and has no fixture of its own; it needs this one to turn a location into
    // a line number.
    main_file_fixture* fixture;
    std::string text;
    // Sum of the line counts that come with the printed pieces; lines taken by directives are not
    // in it.
    unsigned lines = 0;
};

class directives_only_test : public main_file_fixture {
protected:
    // The variable arguments depend on the task: a line count, a text pointer and a length for
    // printing, one location for a new position, one token otherwise. Each must be fetched in that
    // order and with its exact type, since va_arg cannot check either.
    static void receive(cpp_engine* engine, dironly_task task, void* data, ...)
    {
        auto* output = static_cast<dironly_output*>(data);
        va_list arguments;
        va_start(arguments, data);
        if (task == DIRONLY_PRINT) {
            output->lines += va_arg(arguments, unsigned);
            const auto* text = va_arg(arguments, const unsigned char*);
            const std::size_t length = va_arg(arguments, std::size_t);
            // The text is appended by its length, as the piece handed over need not end with a
            // zero byte.
            output->text.append(reinterpret_cast<const char*>(text), length);
        } else if (task == DIRONLY_LOCATION) {
            output->text += "[L" + std::to_string(output->fixture->line_of(va_arg(arguments, location_t))) + "]";
        } else {
            const auto* token = va_arg(arguments, const pp_token*);
            if (token->kind != CPP_PADDING && token->kind != CPP_PRAGMA && token->kind != CPP_PRAGMA_EOL)
                output->text += "<" + std::string(reinterpret_cast<const char*>(cpp_token_text(engine, token))) + ">";
        }
        va_end(arguments);
    }

    dironly_output run(const std::string& text, cpp_language language = LANG_VAM_C17)
    {
        // Frees the engine of an earlier run, so a test may call run() repeatedly.
        start(language);
        engine->options.directives_only = 1;
        configure();
        open_main(text);
        dironly_output output{this, {}, 0};
        cpp_directive_only_process(engine, &output, receive);
        return output;
    }

    // Called between start() and open_main(), the one point where the engine exists and its
    // options are still open to change.
    virtual void configure() {}
};

TEST_F(directives_only_test, text_passes_through_unexpanded_and_directives_run)
{
    const dironly_output output = run("a X\n#define X 1\nX b\n");
    EXPECT_EQ(output.text, "a X\n[L3]X b\n");
    EXPECT_EQ(output.lines, 2u);
    EXPECT_TRUE(defined("X"));
    EXPECT_EQ(report_texts(), "");
}

TEST_F(directives_only_test, comments_and_literals_hide_hashes_and_are_kept)
{
    // Of four hashes that could start a directive, the first is inside a comment that spans two
    // lines, the next two are inside literals, and only the last one opens a line.
    const std::string text = "/* one\n#define A */ x\n\"#define B\" '#' // c\n#define C\n";
    const dironly_output output = run(text);
    EXPECT_EQ(output.text, "/* one\n#define A */ x\n\"#define B\" '#' // c\n");
    EXPECT_FALSE(defined("A"));
    EXPECT_FALSE(defined("B"));
    EXPECT_TRUE(defined("C"));
}

TEST_F(directives_only_test, a_hash_after_a_backslash_newline_is_at_line_start_but_not_after_text)
{
    // A backslash-newline joins physical lines. The first hash has nothing but such a join before
    // it and starts a directive; the second continues the line that began with "x" and stays text.
    const dironly_output output = run("\\\n#define A\nx \\\n#define B\n");
    EXPECT_TRUE(defined("A"));
    EXPECT_FALSE(defined("B"));
    EXPECT_EQ(output.text, "\\\n[L3]x \\\n#define B\n");
}

TEST_F(directives_only_test, backslash_newlines_inside_a_comment_opener_count_as_lines)
{
    for (const char* text : {"/\\\n* c */\n#define A\nx\n", "/\\\r\n/ c\n#define A\nx\n"}) {
        const dironly_output output = run(text);
        EXPECT_EQ(output.text.substr(output.text.find('[')), "[L4]x\n") << text;
        EXPECT_EQ(output.lines, 3u) << text;
        EXPECT_TRUE(defined("A")) << text;
    }
}

class traditional_advice_test : public directives_only_test {
    // The option lasts only in C: cpp_after_options() clears it for C++, so these tests keep the
    // default language.
    void configure() override { engine->options.warn_traditional = 1; }
};

TEST_F(traditional_advice_test, blanks_or_a_comment_before_the_hash_indent_the_directive)
{
    // A comes after a comment and B after blanks, which gives the two reports. C follows only a
    // backslash-newline and D starts its line, so neither counts as indented.
    run("/* c */#define A\n  #define B\n\\\n#define C\n#define D\n");
    EXPECT_EQ(report_texts(), "0:traditional C ignores #define with the # indented\n"
                              "0:traditional C ignores #define with the # indented\n");
}

TEST_F(directives_only_test, a_last_line_without_newline_is_passed_with_the_newline_at_the_end)
{
    const dironly_output output = run("#define A\nlast");
    // The missing newline is supplied and the line counted, as if the file had ended properly.
    EXPECT_EQ(output.text, "[L2]last\n");
    EXPECT_EQ(output.lines, 1u);
}

TEST_F(directives_only_test, skipped_groups_pass_nothing_on)
{
    const dironly_output output = run("#if 0\nhidden\n#define H\n#endif\nshown\n");
    EXPECT_EQ(output.text, "[L5]shown\n");
    EXPECT_FALSE(defined("H"));
}

TEST_F(directives_only_test, unterminated_comments_and_literals_are_reported_at_their_start)
{
    struct row {
        const char* text;
        // The "3:" in front of each text is the level of the report, not a line number.
        const char* reports;
    } rows[] = {
        {"x\n  /* open", "3:unterminated comment\n"},
        {"'\\'", "3:unterminated literal\n"},
        {"a \"b\\\"", "3:unterminated literal\n"},
    };
    for (const row& r : rows) {
        // The record is shared by all rows, so reports of the row before would otherwise be
        // compared again.
        recorded_reports().clear();
        const dironly_output output = run(r.text);
        EXPECT_EQ(report_texts(), r.reports) << r.text;
        // Even with the literal or comment left open, the whole text is passed on, with a newline
        // added at its end.
        EXPECT_EQ(output.text, std::string(r.text) + "\n") << r.text;
    }
}

TEST_F(directives_only_test, raw_strings_hide_directive_lines_and_check_their_delimiters)
{
    // The string opened by R"x( closes only at )x", so the line with A lies inside it, while the
    // one with B follows it. Raw strings need C++11 here.
    const dironly_output output = run("R\"x(\n#define A\n)x\"\n#define B\n", LANG_VAM_CXX11);
    EXPECT_FALSE(defined("A"));
    EXPECT_TRUE(defined("B"));
    EXPECT_EQ(output.text, "R\"x(\n#define A\n)x\"\n");

    recorded_reports().clear();
    // This delimiter is over the limit of 16 characters; the one below is short enough but
    // contains a blank.
    run("R\"aaaaaaaaaaaaaaaaa(x)\"\n", LANG_VAM_CXX11);
    EXPECT_EQ(report_texts(), "3:raw string delimiter longer than 16 characters\n");
    recorded_reports().clear();
    run("R\"a b(x)\"\n", LANG_VAM_CXX11);
    EXPECT_EQ(report_texts(), "3:invalid character ' ' in raw string delimiter\n");
}

TEST_F(directives_only_test, a_digit_separator_opens_no_character_literal)
{
    // Taken as an opening quote, the apostrophe in 1'000 would start a literal that has no end on
    // this line and would be reported. The hash further on comes after text and is no directive.
    run("int x = 1'000; # not a directive\n#define D\n", LANG_VAM_CXX17);
    EXPECT_TRUE(defined("D"));
    EXPECT_EQ(report_texts(), "");
}

TEST_F(directives_only_test, assembler_lines_that_are_no_directives_stay_text)
{
    const dironly_output output = run("# 1 x\n#foo y\n#define A\nA\n", LANG_ASSEMBLER);
    EXPECT_EQ(output.text, "# 1 x\n#foo y\n[L4]A\n");
    EXPECT_TRUE(defined("A"));
    EXPECT_EQ(report_texts(), "");
}

TEST_F(directives_only_test, included_files_are_processed_in_place)
{
    write_file("inc.h", "in\n#define I\n");
    const dironly_output output = run("a\n#include \"inc.h\"\nb\n");
    EXPECT_EQ(output.text, "a\n[L1]in\nb\n");
    EXPECT_TRUE(defined("I"));
}

class module_lines_test : public directives_only_test {
    void configure() override { engine->options.module_directives = 1; }
};

TEST_F(module_lines_test, module_control_lines_are_handed_over_as_tokens)
{
    const dironly_output output = run("export module foo;\nexported x;\nint y;\n", LANG_VAM_CXX20);
    EXPECT_EQ(output.text, "<export ><module ><foo><;>[L2]exported x;\nint y;\n");
}

TEST_F(module_lines_test, a_comment_before_a_control_line_is_passed_on_as_text)
{
    const dironly_output output = run("/* c */ module foo;\n  import x;\nx\n", LANG_VAM_CXX20);
    // The blank after the comment and the indentation of "import" are missing from the output:
    // text stops at the end of the comment, and the tokens follow directly.
    EXPECT_EQ(output.text, "/* c */<module ><foo><;>[L2]<import ><x><;>[L3]x\n");
}

TEST_F(module_lines_test, a_line_the_lexer_does_not_take_as_a_control_line_stays_text)
{
    const dironly_output output = run("import \"a\nimport\n", LANG_VAM_CXX20);
    // Neither an unclosed quote nor a bare "import" makes a control line, so both lines must come
    // through byte for byte rather than as tokens.
    EXPECT_EQ(output.text, "import \"a\nimport\n");
}

TEST_F(module_lines_test, a_control_line_whose_operand_runs_on_ends_with_it)
{
    const dironly_output output = run("import <a\nb;\n", LANG_VAM_CXX20);
    // Only the first token is compared, which is enough to show that the line was taken as a
    // control line in spite of the unclosed "<".
    EXPECT_EQ(output.text.substr(0, 9), "<import >");
    // The buffer of the main file must be popped once processing ends, even when the operand ran
    // on past its line.
    EXPECT_EQ(internals()->buffer, nullptr);
}

}  // namespace
