/*
 * Checks how traditional mode turns source text into output lines, comparing whole outputs and
 * recorded reports. Most tests go through preprocess(), which starts an engine, runs the
 * definitions as "#define" lines and then reads until the input ends. The derived fixtures change
 * the engine in configure(), which runs before the main file is opened. A few tests go below that
 * level and look at stored macro bodies, at the buffer overlay or at a single copied condition
 * line.
 */
#include "traditional_fixture.h"

#include "buffers/buffers.h"
#include "identifiers/special_names.h"
#include "lines/source_lines.h"
#include "macros/macro_definition.h"

namespace {

TEST_F(traditional_test, lines_are_copied_and_object_like_macros_replaced_outside_literals)
{
    // Only the two kinds of quotes protect a name; angle brackets in text do not, so <A> becomes
    // <1 + 2>.
    EXPECT_EQ(preprocess({"A 1 + 2"}, "x A y\n\"A\" 'A' <A>\n"), "x 1 + 2 y\n\"A\" 'A' <1 + 2>\n");
    EXPECT_EQ(report_texts(), "");
}

TEST_F(traditional_test, function_like_macros_need_their_parenthesis)
{
    // Blanks may stand before the parenthesis, and the inner parentheses keep "y,z" in one
    // argument. The last f finds no parenthesis before the input ends and stays as text.
    EXPECT_EQ(preprocess({"f(a, b) [a|b]"}, "f(1, 2) f (x,(y,z)) f\n"), "[1| 2] [x|(y,z)] f\n");
}

TEST_F(traditional_test, arguments_and_the_parenthesis_may_come_on_later_lines)
{
    // A newline inside an argument becomes one blank. The four input lines make two logical lines,
    // because a call is finished before its line is given out.
    EXPECT_EQ(preprocess({"g(a) <a>"}, "g(1\n2) end\ng\n(3)\n"), "<1 2> end\n<3>\n");
}

TEST_F(traditional_test, parameters_inside_strings_of_the_body_are_replaced_with_quotes_escaped)
{
    // In the body's double-quoted string, the quotes and the backslash of the argument's own
    // string each get a backslash: "a\b" turns into \"a\\b\". In the single-quoted one the
    // argument is copied unchanged.
    EXPECT_EQ(preprocess({"s(x) \"x\" 'x'"}, "s(say \"hi\") s(p \"a\\b\")\n"),
              "\"say \\\"hi\\\"\" 'say \"hi\"' \"p \\\"a\\\\b\\\"\" 'p \"a\\b\"'\n");
}

TEST_F(traditional_test, comments_are_dropped_unless_kept_and_become_blanks_in_directives)
{
    // In text a dropped comment leaves nothing, which joins a and b into one name.
    EXPECT_EQ(preprocess({}, "a/* c */b\n#if 1 /* c */ + 1\nyes\n#endif\n"), "ab\nyes\n");
}

class kept_comments_test : public traditional_test {
    void configure() override { engine->options.drop_comments = 0; }
};

TEST_F(kept_comments_test, comments_outside_directives_are_copied)
{
    EXPECT_EQ(preprocess({}, "a /* c */ b\n"), "a /* c */ b\n");
}

TEST_F(kept_comments_test, a_comment_over_joined_lines_is_copied_as_cleaned)
{
    // The backslash and its newline vanish, leaving the blank before them and the one that starts
    // the next line. The plain newline stays, so this one logical line holds a newline of its own.
    EXPECT_EQ(preprocess({}, "/* abc \\\n def\n*/ x\n"), "/* abc  def\n*/ x\n");
}

TEST_F(traditional_test, skipped_groups_give_no_lines)
{
    EXPECT_EQ(preprocess({}, "#if 0\nno\n#else\nyes\n#endif\n"), "yes\n");
}

TEST_F(traditional_test, a_hash_after_text_is_text)
{
    // The "#" must come first on its line to start a directive. A lone "#" is an empty directive
    // and gives no output line, not even a blank one.
    EXPECT_EQ(preprocess({}, "x #undef Q\n#\nQ\n"), "x #undef Q\nQ\n");
}

TEST_F(traditional_test, in_assembler_only_directive_names_start_directives)
{
    // "# 1 x" and "#foo" pass through without a report, while "#undef" is a known name and runs,
    // so the last Z is no longer replaced.
    EXPECT_EQ(preprocess({"Z 1"}, "# 1 x\n#foo\nZ\n#undef Z\nZ\n", LANG_ASSEMBLER), "# 1 x\n#foo\n1\nZ\n");
    EXPECT_EQ(report_texts(), "");
}

TEST_F(traditional_test, problems_are_reported_with_their_texts)
{
    // An error does not stop the output. A call cut off by the end of the file is still expanded
    // with what was read, while a bad parameter list leaves the macro undefined and "f(1)" as it
    // was.
    struct row {
        const char* definition;
        const char* text;
        const char* output;
        const char* reports;
    } rows[] = {
        {"R R x", "R\n", "R x\n", "3:detected recursion whilst expanding macro \"R\"\n"},
        {"g(a) a", "g(1\n", "1\n", "3:unterminated argument list invoking macro \"g\"\n"},
        {"N 1", "a /* b\n", "a \n", "3:unterminated comment\n"},
        {"f(a b) x", "f(1)\n", "f(1)\n", "3:syntax error in macro parameter list\n"},
        {"f(a,a) x", "f(1)\n", "f(1)\n", "3:duplicate macro parameter \"a\"\n3:syntax error in macro parameter list\n"},
        {"h(a,b) a", "h(1)\n", "1)\n", "3:macro \"h\" requires 2 arguments, but only 1 given\n"},
    };
    for (const row& r : rows) {
        recorded_reports().clear();
        EXPECT_EQ(preprocess({r.definition}, r.text), r.output) << r.text;
        EXPECT_EQ(report_texts(), r.reports) << r.text;
    }
}

TEST_F(traditional_test, nested_calls_of_one_macro_expand_up_to_the_depth_limit)
{
    // Builds n(n(n(n(n(1))))), where each level adds one pair of parentheses. Such nesting is no
    // recursion and must give no report.
    std::string call = "1";
    for (int i = 0; i < 5; ++i)
        call = "n(" + call + ")";
    EXPECT_EQ(preprocess({"n(x) (x)"}, call + "\n"), "(((((1)))))\n");
    EXPECT_EQ(report_texts(), "");

    recorded_reports().clear();
    EXPECT_EQ(preprocess({"f(x) f(x)"}, "f(1)\n"), "f(1)\n");
    EXPECT_EQ(report_texts(), "3:detected recursion whilst expanding macro \"f\"\n");
    // Contexts pushed on the way to the limit must all be popped again, or the next line would go
    // on reading macro text.
    EXPECT_EQ(internals()->context, &internals()->base_context);
}

TEST_F(traditional_test, a_macro_calling_itself_several_times_stops_at_the_first_recursion)
{
    // The first S(x) is the macro's head, so the body holds three calls. Expanding them all to a
    // depth of 20 would make 3^20, about 3.5 billion, calls.
    const std::string out = preprocess({"S(x) S(x) S(x) S(x)", "n(x) (x)"}, "S(1)\nn(n(2))\n");
    // Along the first path to the depth limit; every other call stays text:
    // three of each level and the four of the last.
    std::size_t calls = 0;
    for (std::size_t at = out.find("S(1)"); at != std::string::npos; at = out.find("S(1)", at + 1))
        ++calls;
    EXPECT_GT(calls, 4u);
    EXPECT_LE(calls, 3u * 20 + 4);
    EXPECT_EQ(report_texts(), "3:detected recursion whilst expanding macro \"S\"\n");
    // The next expansion nests again.
    EXPECT_EQ(out.substr(out.find('\n')), "\n((2))\n");
}

TEST_F(traditional_test, a_macro_doubling_its_argument_for_itself_stops_at_a_bound_on_the_text)
{
    // Each level passes its argument twice: 2^20 copies at the depth limit.
    const std::string out = preprocess({"S(x) S(a P(x) x) S(x)", "n(x) (x)"}, "S(1)\nn(n(2))\n");
    EXPECT_GT(out.size(), 100000u);
    EXPECT_LT(out.size(), 4000000u);
    EXPECT_EQ(report_texts(), "3:detected recursion whilst expanding macro \"S\"\n");
    EXPECT_EQ(out.substr(out.find('\n')), "\n((2))\n");
}

TEST_F(traditional_test, included_files_are_read_in_place)
{
    write_file("inc.h", "in\n");
    EXPECT_EQ(preprocess({}, "a\n#include \"inc.h\"\nb\n"), "a\nin\nb\n");
}

TEST_F(traditional_test, arguments_running_past_the_end_of_an_included_file_go_on_in_the_includer)
{
    // Different letters show which file each part of the argument came from. The newline that ends
    // inc.h becomes the single blank between them.
    const std::string inside(5000, 'z');
    const std::string outside(3000, 'y');
    write_file("inc.h", "f(" + inside + "\n");
    EXPECT_EQ(preprocess({"f(a) [a]"}, "#include \"inc.h\"\n" + outside + ")\nb\n"),
              "[" + inside + " " + outside + "]\nb\n");
    EXPECT_EQ(report_texts(), "");
}

TEST_F(traditional_test, definitions_keep_their_body_as_text_split_at_the_parameters)
{
    // g differs from f only in the amount of white space, which does not count. h has blanks
    // around "+" where f has none, and that makes the expansions differ.
    preprocess({"f(a, b) \"a\" /* c */ b+a  ", "g(a, b) \"a\"   b+a", "h(a, b) \"a\" b + a", "o  1 /* c */  2"}, "");
    const macro_def* f = lookup_macro("f");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->function_like);
    EXPECT_EQ(f->param_count, 2u);
    // The copy is given no size, so the string must first be made as long as
    // trad_replacement_length() says. The parameter names are put back where the body was split.
    std::string body(trad_replacement_length(f), '\0');
    trad_copy_replacement(f, reinterpret_cast<unsigned char*>(body.data()));
    EXPECT_EQ(body, "\"a\"  b+a");
    EXPECT_FALSE(trad_expansions_differ(f, lookup_macro("g")));
    EXPECT_TRUE(trad_expansions_differ(f, lookup_macro("h")));

    const macro_def* o = lookup_macro("o");
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->function_like);
    // count leaves out the newline that ends the stored text: here it is 5, for "1", three blanks
    // and "2", and the newline is the sixth character.
    EXPECT_EQ(std::string(o->body.text, o->body.text + o->count + 1), "1   2\n");
}

TEST_F(traditional_test, an_overlay_makes_the_buffer_read_other_text_until_removed)
{
    start(LANG_VAM_C89);
    engine->options.traditional = 1;
    open_main("x\n");
    source_buffer* buffer = internals()->buffer;
    // A copy by value, because the overlay changes the buffer in place and the old pointers are
    // needed for the comparison.
    const source_buffer before = *buffer;
    const unsigned char text[] = "other\n";
    // The length leaves out the newline, but the newline must be there: rlimit points at it.
    trad_overlay_buffer(engine, text, 5);
    EXPECT_EQ(internals()->overlaid_buffer, buffer);
    EXPECT_EQ(buffer->cur, text);
    EXPECT_EQ(buffer->rlimit, text + 5);
    EXPECT_FALSE(buffer->flags & SB_NEED_LINE);
    trad_remove_overlay(engine);
    EXPECT_EQ(internals()->overlaid_buffer, nullptr);
    EXPECT_EQ(buffer->cur, before.cur);
    EXPECT_EQ(buffer->rlimit, before.rlimit);
    // Removal does not go back to the old line start: line_base moves to the saved next_line and
    // the flag asks for a fresh line.
    EXPECT_EQ(buffer->line_base, before.next_line);
    EXPECT_TRUE(buffer->flags & SB_NEED_LINE);
}

class builtins_test : public traditional_test {
    void configure() override { cpp_mark_special_builtins(engine); }
};

TEST_F(builtins_test, built_in_macros_give_their_text)
{
    // The name inside the string is not expanded and does not advance the counter, so the last
    // value is 1 and not 2.
    EXPECT_EQ(preprocess({}, "__INCLUDE_LEVEL__ __COUNTER__ \"__COUNTER__\" __COUNTER__\n"), "0 0 \"__COUNTER__\" 1\n");
    EXPECT_EQ(report_texts(), "");
}

TEST_F(builtins_test, a_header_test_in_text_reads_only_its_own_argument)
{
    // F is expanded before the header is looked up, and main.c is the main file itself. The
    // unclosed call ends with the input and must not swallow "next", which stays after the blank
    // made from the newline.
    EXPECT_EQ(preprocess({"F \"main.c\""}, "x __has_include(F) y\n__has_include(\nnext\n"), "x 1 y\n next\n");
    EXPECT_EQ(report_texts(), "3:\"__has_include\" used outside of preprocessing directive\n"
                              "3:unterminated argument list invoking macro \"__has_include\"\n");
}

// The call closes inside the macro's text: its operand is still read as
// tokens of the output line (this used to read the text context as tokens).
TEST_F(builtins_test, a_header_test_in_a_macro_body_reads_its_operand_from_the_output_line)
{
    EXPECT_EQ(preprocess({"H __has_include(\"main.c\")", "G(x) __has_include(x)"},
                         "#if H && G(\"main.c\") && !G(\"none.h\")\nyes\n#endif\nx H y\n"),
              "yes\nx 1 y\n");
    EXPECT_EQ(report_texts(), "3:\"__has_include\" used outside of preprocessing directive\n");
}

TEST_F(builtins_test, an_operand_running_to_the_end_of_its_argument_leaves_file_and_lines_alone)
{
    // Both operands are malformed although a ")" is present. Reading on past it in search of the
    // end would eat " x" or further lines, and the two __LINE__ values would show it.
    for (const char* operand : {"()", "(<main.c)"}) {
        recorded_reports().clear();
        write_file("inc.h", std::string("__has_include") + operand + " x\nrest __LINE__\n");
        EXPECT_EQ(preprocess({}, "#include \"inc.h\"\nmain __LINE__\n"), "0 x\nrest 2\nmain 2\n") << operand;
        // Searched for and not compared whole, as other reports may come with it.
        EXPECT_NE(report_texts().find("3:missing ')' after \"__has_include\" operand\n"), std::string::npos) << operand;
    }
}

// A condition's line copied as the directive code does before it parses it.
class condition_line_test : public builtins_test {
protected:
    std::string copy_condition(const std::string& line)
    {
        // The pushed buffer points into this string. A deque does not move its elements when it
        // grows at the end, so the pointer stays valid.
        const std::string& text = definition_texts.emplace_back(line + "\n");
        push_source_buffer(engine, reinterpret_cast<const unsigned char*>(text.data()), text.size() - 1, true);
        _cpp_normalize_line(engine);
        engine->in_directive = 1;
        internals()->state.in_condition = 1;
        EXPECT_TRUE(_cpp_copy_logical_line(engine, nullptr, false));
        engine->in_directive = 0;
        internals()->state.in_condition = 0;
        pop_source_buffer(engine);
        const trad_output& out = internals()->trad_out;
        return std::string(out.base, out.cursor);
    }
};

TEST_F(condition_line_test, conditions_expand_macros_but_not_the_operands_of_defined_and_assertions)
{
    // machine and x86 are macros too, so the "#machine(x86)" that comes out unchanged shows that
    // expansion is held back there. The comment becomes one blank between the two around it, hence
    // three after the 3.
    preprocess({"A 3", "F \"main.c\"", "machine 1", "x86 2"}, "");
    EXPECT_EQ(copy_condition("A /* c */ + defined A + defined(A) + #machine(x86)"),
              "3   + defined A + defined(A) + #machine(x86)");
    EXPECT_EQ(copy_condition("__has_include(F) + __has_include(\"none.h\") + __has_include(<main.c>)"), "1 + 0 + 1");
    EXPECT_EQ(report_texts(), "");
}

}  // namespace
