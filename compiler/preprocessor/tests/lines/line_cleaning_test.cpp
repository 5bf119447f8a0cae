/*
 * Checks the step that turns physical lines into one logical line before any token is lexed. A
 * test opens a text, calls clean_line() and compares the cleaned line with the notes, which list
 * what was joined or replaced and where. A note reads as a character, `@` and an offset into the
 * cleaned line. Cleaning moves next_line forward, so repeated calls walk through the text.
 */
#include "line_fixture.h"

namespace {

using line_cleaning = line_fixture;

TEST_F(line_cleaning, lines_without_changes_are_only_ended)
{
    // The offset is where the next line starts, so CR LF counts two bytes. Text without a final
    // newline ends one past its length, 11 for ten characters and 1 for empty text.
    struct {
        const char* input;
        const char* first;
        std::size_t next_offset;
    } const cases[] = {
        {"int a;\nint b;\n", "int a;", 7},
        {"dos\r\nnext", "dos", 5},
        {"mac\rnext", "mac", 4},
        {"no newline", "no newline", 11},
        {"", "", 1},
        {"a ? b : c\n", "a ? b : c", 10},
        {"x\\y\n", "x\\y", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        open_text(c.input);
        EXPECT_EQ(clean_line(), c.first);
        EXPECT_EQ(notes(), "");
        EXPECT_EQ(std::size_t(source.next_line - source.buf), c.next_offset);
        EXPECT_EQ(source.flags & SB_NEED_LINE, 0);
    }
}

TEST_F(line_cleaning, backslash_newlines_join_physical_lines)
{
    // The note is a backslash when the newline follows directly and a blank when white space lies
    // between. In the longest row the joins fall after `one` and `onetwo`, hence offsets 3 and 6.
    struct {
        const char* input;
        const char* line;
        const char* notes;
    } const cases[] = {
        {"a\\\nb\n", "ab", "\\@1 "},        {"a\\  \nb\n", "ab", " @1 "},
        {"a\\\r\nb\n", "ab", "\\@1 "},      {"one\\\ntwo\\\nthree\nfour\n", "onetwothree", "\\@3 \\@6 "},
        {"x \\\t\n  y\n", "x   y", " @2 "}, {"a\\\n", "a", "\\@1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        open_text(c.input);
        EXPECT_EQ(clean_line(), c.line);
        EXPECT_EQ(notes(), c.notes);
    }
}

// The search for line ends, backslashes and "?" goes by words of eight
// bytes: each may be found at any offset in a word, and after several.
TEST_F(line_cleaning, special_characters_are_found_at_every_offset)
{
    // Twenty offsets cover two full words of eight bytes and half of a third.
    for (std::size_t offset = 0; offset < 20; ++offset) {
        const std::string lead(offset, 'x');
        SCOPED_TRACE(offset);
        open_text(lead + "\n" + lead);
        EXPECT_EQ(clean_line(), lead);
        EXPECT_EQ(std::size_t(source.next_line - source.buf), offset + 1);

        open_text(lead + "\\\nb\n");
        EXPECT_EQ(clean_line(), lead + "b");
        EXPECT_EQ(notes(), "\\@" + std::to_string(offset) + " ");

        open_text(lead + "?\?=\n");
        EXPECT_EQ(clean_line(), lead + "?\?=");
        EXPECT_EQ(notes(), "=@" + std::to_string(offset) + " ");
    }
}

TEST_F(line_cleaning, the_next_line_follows_the_joined_lines)
{
    open_text("one\\\ntwo\nthree");
    EXPECT_EQ(clean_line(), "onetwo");
    EXPECT_EQ(clean_line(), "three");
    // After the last line the position is one past the limit, and the byte at the limit is a
    // newline.
    EXPECT_EQ(source.next_line, source.rlimit + 1);
    EXPECT_EQ(*source.rlimit, '\n');
}

TEST_F(line_cleaning, trigraphs_are_noted_and_replaced_when_enabled)
{
    // Notes are made even when trigraphs are off, but then the text stays and `?\?/` joins
    // nothing. When they are on, `?\?/` before a newline leaves two notes at the same offset, one
    // for the trigraph and one for the join. Sequences that are no trigraph leave none.
    struct {
        bool trigraphs;
        const char* input;
        const char* line;
        const char* notes;
    } const cases[] = {
        {false, "?\?=define X\n", "?\?=define X", "=@0 "},
        {true, "?\?=define X\n", "#define X", "=@0 "},
        {true, "a?\?(1?\?)?\?<?\?>?\?!?\?'?\?-\n", "a[1]{}|^~", "(@1 )@3 <@4 >@5 !@6 '@7 -@8 "},
        {true, "what?\?? ?\?x\n", "what?\?? ?\?x", ""},
        {true, "s?\?/\nt\n", "st", "/@1 \\@1 "},
        {false, "s?\?/\nt\n", "s?\?/", "/@1 "},
        {true, "j\\\n?\?=\n", "j#", "\\@1 =@1 "},
        {false, "end?\?", "end?\?", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        open_text(c.input);
        // Read while the line is cleaned, so it may still be set after the text is opened.
        engine->options.trigraphs = c.trigraphs;
        EXPECT_EQ(clean_line(), c.line);
        EXPECT_EQ(notes(), c.notes);
    }
}

TEST_F(line_cleaning, preprocessed_text_is_left_alone)
{
    open_text("a\\\nb?\?=\r\nc");
    // Such text has been through cleaning before: backslashes and trigraphs stay, even with the
    // option on, and only line ends are found.
    source.flags |= SB_FROM_STAGE3;
    engine->options.trigraphs = 1;
    EXPECT_EQ(clean_line(), "a\\");
    EXPECT_EQ(clean_line(), "b?\?=");
    EXPECT_EQ(notes(), "");
    EXPECT_EQ(clean_line(), "c");
}

TEST_F(line_cleaning, notes_grow_past_their_first_capacity)
{
    std::string input;
    for (int i = 0; i < 250; ++i)
        input += "x\\\n";
    open_text(input + "end\n");
    EXPECT_EQ(clean_line(), std::string(250, 'x') + "end");
    // 250 joins and one further entry.
    EXPECT_EQ(source.notes_used, 251u);
    EXPECT_EQ(source.notes_cap, 600u);
}

}  // namespace
