// Traditional mode through the macro and directive code: definitions made
// by "#define" lines, directives reading their expanded line, and the
// client's operations.
#include "traditional_fixture.h"

#include "identifiers/special_names.h"
#include "preprocessor/macros.h"

namespace {

// begin() calls configure() before it opens the main file, so __LINE__ is already a built-in macro
// when these tests read their first line.
class trad_directives_test : public traditional_test {
protected:
    void configure() override { cpp_mark_special_builtins(engine); }

    std::string definition_text(const char* name)
    {
        ident_node* node = cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
        const unsigned char* text = cpp_macro_definition_text(engine, node);
        // A null text becomes "-", since building a std::string from a null pointer is undefined.
        return text != nullptr ? reinterpret_cast<const char*>(text) : "-";
    }

    // After a directive: expansion is back on and the buffer reads its own text.
    void expect_directive_state_restored()
    {
        EXPECT_EQ(internals()->state.no_expansion, 0u);
        EXPECT_EQ(internals()->overlaid_buffer, nullptr);
        EXPECT_FALSE(engine->in_directive);
    }
};

TEST_F(trad_directives_test, define_lines_make_text_macros_rendered_as_written)
{
    // O is replaced inside the argument, and the second argument keeps its leading blank, so
    // "[a|b]" gives "[1 + 2| x]". The blanks that end the "#define" line are not part of the body.
    EXPECT_EQ(preprocess({}, "#define f(a, b) [a|b]  \n#define O 1 + 2\nf(O, x) O\n"), "[1 + 2| x] 1 + 2\n");
    EXPECT_EQ(report_texts(), "");
    EXPECT_EQ(definition_text("f"), "f(a,b) [a|b]");
    EXPECT_EQ(definition_text("O"), "O 1 + 2");
    expect_directive_state_restored();
}

TEST_F(trad_directives_test, the_include_depth_error_ends_the_input_at_the_file_not_at_the_directive_line)
{
    // The error comes while the directive's copied line stands in for the
    // buffer; the input must end at the buffer's own end.
    write_file("twice.h", "s\n#include \"twice.h\"\n#include \"twice.h\"\n");
    begin("#include \"twice.h\"\nafter\n");
    // The main file includes twice.h, which includes itself once more; each of the two copies
    // gives its "s" and the third inclusion fails. Neither the remaining "#include" lines nor
    // "after" may then be read.
    engine->options.max_include_depth = 3;
    EXPECT_EQ(read_output(), "s\ns\n");
    EXPECT_EQ(report_texts(), "3:#include nested depth 3 exceeds maximum of 3 (use -fmax-include-depth=DEPTH to "
                              "increase the maximum)\n");
    expect_directive_state_restored();
}

TEST_F(trad_directives_test, redefinitions_differing_only_in_white_space_outside_quotes_are_silent)
{
    // Both definitions of A agree, and so do the first two of F, where a tab equals a blank. Only
    // the last F differs, having one blank fewer inside the quotes, so one redefinition is
    // reported.
    preprocess({}, "#define A 1\n#define A  1\n#define F(x) x + \"a  b\"\n#define F(x)  x\t+ \"a  b\"\n"
                   "#define F(x) x + \"a b\"\n");
    EXPECT_EQ(report_texts(), "2:\"F\" redefined\n5:this is the location of the previous definition\n");
}

TEST_F(trad_directives_test, directives_read_their_line_expanded_only_where_they_expand_operands)
{
    write_file("inc.h", "in\n");
    struct row {
        const char* text;
        const char* output;
        const char* reports;
    } rows[] = {
        {"#define A 2\n#if A == 2\nyes\n#endif\n", "yes\n", ""},
        {"#define A 2\n#if 0\n#elif A == 2\nyes\n#endif\n", "yes\n", ""},
        {"#define A 1\n#define B A\n#undef B\nB A\n", "B 1\n", ""},
        {"#define H \"inc.h\"\n#include H\nA\n", "in\nA\n", ""},
        {"#if 0\n#define Q 1\n#include \"none.h\"\n#endif\nQ\n", "Q\n", ""},
        {"#define L 100\n#line L\n__LINE__\n", "100\n", ""},
        {"#define A 1\n#error A /* c */ is bad\nA\n", "1\n", "3:#error A is bad\n"},
        {"#foo A\nx\n", "x\n", "3:invalid preprocessing directive #foo\n"},
        {"#if 'x\nno\n#endif\nafter\n", "after\n",
         "2:missing terminating ' character\n3:token \"'x\" is not valid in preprocessor expressions\n"},
    };
    for (const row& r : rows) {
        recorded_reports().clear();
        EXPECT_EQ(preprocess({}, r.text), r.output) << r.text;
        EXPECT_EQ(report_texts(), r.reports) << r.text;
        expect_directive_state_restored();
    }
}

TEST_F(trad_directives_test, the_line_macro_gives_the_current_line)
{
    EXPECT_EQ(preprocess({}, "a\n__LINE__\n\n__LINE__ x\n#line 20\n__LINE__\n"), "a\n2\n\n4 x\n20\n");
}

TEST_F(trad_directives_test, the_clients_definitions_and_assertions_run_as_directives)
{
    // The condition is read only by read_output(), so the definitions and the assertion made after
    // begin() still come in time for it.
    begin("#if #machine(x86)\nyes\n#endif\nA B F(2)\n");
    cpp_define_macro(engine, "A=1");
    cpp_define_macro(engine, "B");
    cpp_define_macro(engine, "F(x)=[x]");
    cpp_undefine_macro(engine, "B");
    cpp_assert_text(engine, "machine=x86");
    // Checked before any line is read, so that state left over from the client's calls cannot be
    // hidden by later directives.
    expect_directive_state_restored();
    EXPECT_EQ(read_output(), "yes\n1 B [2]\n");
    EXPECT_EQ(report_texts(), "0:assertions are a deprecated extension\n");
}

TEST_F(trad_directives_test, scanning_to_the_end_runs_every_directive)
{
    begin("#define X 1\nX\n#define Y X\n");
    // No output is looked at here; the macros left defined show that the directives ran, and the
    // null buffer that the main file was popped.
    cpp_scan_to_end(engine);
    EXPECT_TRUE(defined("X"));
    EXPECT_TRUE(defined("Y"));
    EXPECT_EQ(internals()->buffer, nullptr);
    expect_directive_state_restored();
}

// A "#" line given back as text leaves no token behind for the next directive.
TEST_F(trad_directives_test, a_line_given_back_in_assembler_does_not_disturb_the_next_directive)
{
    begin("#elifdef X\n#define Y 1\nY\n", LANG_ASSEMBLER);
    engine->options.iso_strict = 1;
    engine->options.elifdef = 0;
    // Y becomes 1 only if the "#define" right after the "#elifdef" line is read whole, from its
    // own first token.
    EXPECT_EQ(read_output(), "1\n");
    EXPECT_EQ(report_texts(), "");
    expect_directive_state_restored();
}

TEST_F(trad_directives_test, texts_run_as_directives_leave_the_line_numbers_alone)
{
    begin("__LINE__\n__LINE__\n");
    cpp_define_macro(engine, "A");
    cpp_undefine_macro(engine, "A");
    EXPECT_EQ(read_output(), "1\n2\n");

    const char* text = "#define X 1\n#pragma push_macro(\"X\")\n#undef X\n#pragma pop_macro(\"X\")\n__LINE__ X\n";
    EXPECT_EQ(preprocess({}, text), "5 1\n");
    EXPECT_EQ(report_texts(), "");
}

TEST_F(trad_directives_test, a_definition_without_a_name_consumes_its_line)
{
    // The rest of the bad line is dropped, so "x" is not output. "#define#x" is in a skipped group
    // and gives no report, yet its line counts: __LINE__ on the sixth line is 6.
    EXPECT_EQ(preprocess({}, "#define 3 x\ny\n#if 0\n#define#x\n#endif\n__LINE__\n"), "y\n6\n");
    EXPECT_EQ(report_texts(), "3:macro names must be identifiers\n");
    expect_directive_state_restored();
}

}  // namespace
