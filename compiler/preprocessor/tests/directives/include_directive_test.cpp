// The include family: both operand forms, computed names, errors, the
// depth limit and the client's hook.

#include "directives/directive_fixture.h"

#include "preprocessor/macros.h"

#include <unistd.h>

namespace {

using include_directive = directive_fixture;

TEST_F(include_directive, quoted_angled_and_computed_names_are_entered)
{
    write_file("a.h", "in_a\n");
    write_file("b.h", "in_b\n");
    // H expands to a string, so the third include takes the quoted form after expansion. The text
    // of each file appears in the place of its directive.
    EXPECT_EQ(run("#include \"a.h\"\n#include <b.h>\n#define H \"a.h\"\n#include H\nend\n"), "in_a\nin_b\nin_a\nend");
    EXPECT_TRUE(reports().empty());
}

TEST_F(include_directive, angle_tokens_from_a_macro_are_joined)
{
    // Written directly, <b.h> is read as one header name. Out of a macro it arrives as separate
    // tokens, "<", "b", ".", "h" and ">", which must be put together again to form the file name.
    write_file("b.h", "in_b\n");
    EXPECT_EQ(run("#define B <b.h>\n#include B\n"), "in_b");
    EXPECT_TRUE(reports().empty());
}

TEST_F(include_directive, bad_operands)
{
    // Four operands fail in turn: none at all, an empty string, a word that is no macro, and a
    // macro whose expansion opens with "<" but has no ">".
    run("#include\n#include \"\"\n#include x\n#define E <a.h\n#include E\n");
    const std::vector<std::string> expected{"#include expects \"FILENAME\" or <FILENAME>", "empty filename in #include",
                                            "#include expects \"FILENAME\" or <FILENAME>",
                                            "missing terminating > character"};
    const std::vector<std::string> seen = messages();
    // The last failure may be followed by further reports, so just the first four are compared.
    // The check is fatal because begin() + 4 needs that many entries.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4), expected);
}

TEST_F(include_directive, extra_tokens_after_the_name)
{
    // An empty file is enough: the include succeeds, and the extra token is the only thing left to
    // report.
    write_file("a.h", "");
    run("#include <a.h> x\n");
    EXPECT_EQ(messages(), std::vector<std::string>{"extra tokens at end of #include directive"});
}

TEST_F(include_directive, comments_after_the_name_go_to_the_client)
{
    static std::vector<std::string> seen;
    seen.clear();
    // With comments dropped, the lexer would leave none for the hook to receive.
    engine->options.drop_comments = 0;
    cpp_get_callback_set(engine)->on_include = [](cpp_engine* e, location_t, const unsigned char* directive,
                                                  const char* name, int angled, const pp_token** comments) {
        // The name comes without its delimiters, so the form is recorded separately: "include a.h
        // <>" for brackets, "import a.h" with two quotes for the quoted form.
        seen.push_back(std::string(reinterpret_cast<const char*>(directive)) + " " + name + (angled ? " <>" : " \"\""));
        // The comment list ends at a null entry and may itself be null, so both are tested.
        for (; comments && *comments; ++comments)
            seen.push_back(reinterpret_cast<const char*>(cpp_token_text(e, *comments)));
    };
    write_file("a.h", "");
    run("#include <a.h> /* c1 */ /* c2 */\n#import \"a.h\"\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"include a.h <>", "/* c1 */", "/* c2 */", "import a.h \"\""}));
}

TEST_F(include_directive, kept_comments_around_a_guarded_group_leave_it_the_guard)
{
    // Kept comments come out as tokens of their own. Those before #ifndef and after #endif must
    // not count as text outside the guarded group, or the file would lose its guard.
    engine->options.drop_comments = 0;
    write_file("g.h", "/* lead */\n#ifndef G\n#define G\ng\n#endif\n// trail\n");
    open("#include \"g.h\"\n#include \"g.h\"\n");
    // Through the token source, which judges the guard.
    std::string out;
    // Padding tokens are skipped, as they only carry spacing and would blur the comparison.
    for (const pp_token* token; (token = cpp_next_token(engine))->kind != CPP_EOF;)
        if (token->kind != CPP_PADDING)
            out += reinterpret_cast<const char*>(cpp_token_text(engine, token)) + std::string(" ");
    // Each comment and "g" occur once although the file is included twice. Had the second include
    // entered the file, the comments outside the group would have come out again.
    EXPECT_EQ(out, "/* lead */ g // trail ");
    EXPECT_TRUE(reports().empty());
}

TEST_F(include_directive, nesting_beyond_the_maximum_is_refused)
{
    // The main file counts as depth 1, so self.h is entered at depths 2 and 3 and prints "s"
    // twice; the include met at depth 3 is then refused.
    engine->options.max_include_depth = 3;
    write_file("self.h", "s\n#include \"self.h\"\n");
    EXPECT_EQ(run("#include \"self.h\"\n"), "s\ns");
    EXPECT_EQ(messages(), std::vector<std::string>{"#include nested depth 3 exceeds maximum of 3 (use "
                                                   "-fmax-include-depth=DEPTH to increase the maximum)"});
}

TEST_F(include_directive, the_depth_error_ends_the_translation_unit)
{
    engine->options.max_include_depth = 3;
    // The first include refused at depth 3 stops everything: the second one in each open copy
    // would otherwise repeat the error, and "after" would be printed. Both copies are left inside
    // their #if.
    write_file("twice.h", "#if 1\ns\n#include \"twice.h\"\n#include \"twice.h\"\n#endif\n");
    EXPECT_EQ(run("#include \"twice.h\"\nafter\n"), "s\ns");
    // Once, and no complaint about the groups left open.
    EXPECT_EQ(messages(), std::vector<std::string>{"#include nested depth 3 exceeds maximum of 3 (use "
                                                   "-fmax-include-depth=DEPTH to increase the maximum)"});
}

TEST_F(include_directive, a_file_that_never_ends_is_read_only_up_to_a_bound)
{
    // The device yields zero bytes without end. Where it cannot be read, the include would fail
    // for another reason, so the test is skipped.
    if (access("/dev/zero", R_OK) != 0)
        GTEST_SKIP() << "/dev/zero cannot be read here";
    // Unlike the depth error, this one drops just the include, and the main file goes on with
    // "after".
    EXPECT_EQ(run("#include \"/dev/zero\"\nafter\n"), "after");
    EXPECT_EQ(messages(), std::vector<std::string>{"/dev/zero is not a regular file and is longer than 256 MiB"});
}

TEST_F(include_directive, include_next_in_the_main_file_is_a_plain_include)
{
    write_file("a.h", "in_a\n");
    // #include_next goes on searching behind the directory in which the current file was found.
    // The main file has no such place, so the search starts from the beginning, with a report.
    EXPECT_EQ(run("#include_next \"a.h\"\n"), "in_a");
    EXPECT_EQ(messages(), std::vector<std::string>{"#include_next in primary source file"});
}

// A module import line whose "<" is never closed ends at its own line end.
TEST_F(include_directive, an_unclosed_module_header_name_stops_at_the_line_end)
{
    make_engine(LANG_ISO_CXX20);
    // Module lines are recognised only with this option on, in a language that has modules.
    engine->options.module_directives = 1;
    write_file("a", "");
    // The unclosed "<a" still yields a header name, and the end-of-line token follows it before
    // "int", so the next line is ordinary text. The second import is well formed and adds no
    // report.
    open("import <a\nint x;\nimport <a>;\n");
    std::string out;
    for (const pp_token* token; (token = cpp_next_token(engine))->kind != CPP_EOF;) {
        if (token->kind == CPP_PADDING)
            continue;
        // End-of-line and header-name tokens get fixed marks, so the expected string shows where
        // each control line ends without relying on their spelling.
        out += token->kind == CPP_PRAGMA_EOL    ? "<eol>"
               : token->kind == CPP_HEADER_NAME ? "<header>"
                                                : reinterpret_cast<const char*>(cpp_token_text(engine, token));
        out += ' ';
    }
    // The marked module word is spelled with its trailing blank.
    EXPECT_EQ(out, "import  <header> <eol> int x ; import  <header> ; <eol> ");
    // One report in all, from the first line; the rest of the input is not swallowed in search of
    // a ">".
    EXPECT_EQ(messages(), std::vector<std::string>{"missing terminating > character"});
}

}  // namespace
