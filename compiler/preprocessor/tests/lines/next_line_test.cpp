/*
 * Drives the step that fetches the next logical line, through its flags and through the stack of
 * buffers. A set SB_NEED_LINE asks for a new line; without it the current one is kept. The tests
 * set that flag by hand in place of a lexer reaching the line's end, then check the result, the
 * current buffer and the line count.
 */
#include "line_fixture.h"

#include "buffers/buffers.h"

#include <cstring>

namespace {

using next_line = line_fixture;

// A text buffer pushed over the fixture's buffer; the text keeps a writable
// byte after its end.
source_buffer* push_text(cpp_engine* engine, std::string& storage, const char* text)
{
    // The caller owns the storage, so the text lives on after this function returns. The length
    // passed on leaves out the added newline.
    storage = std::string(text) + '\n';
    return push_source_buffer(engine, reinterpret_cast<const unsigned char*>(storage.data()), std::strlen(text), false);
}

std::string current_text(const source_buffer* buffer)
{
    std::string line;
    for (const unsigned char* c = buffer->cur; *c != '\n'; ++c)
        line += char(*c);
    return line;
}

TEST_F(next_line, lines_are_cleaned_on_demand)
{
    open_text("first\\\nsecond\nthird\n");
    ASSERT_TRUE(cpp_next_line(engine));
    EXPECT_EQ(current_text(&source), "firstsecond");
    ASSERT_TRUE(cpp_next_line(engine)) << "no new line is needed yet";
    EXPECT_EQ(current_text(&source), "firstsecond");
    source.flags |= SB_NEED_LINE;
    ASSERT_TRUE(cpp_next_line(engine));
    EXPECT_EQ(current_text(&source), "third");
}

TEST_F(next_line, a_directive_never_continues_on_a_new_line)
{
    open_text("a\nb\n");
    engine->in_directive = 1;
    EXPECT_FALSE(cpp_next_line(engine));
    // The request stays pending, so the line can still be fetched once the directive is over.
    EXPECT_NE(source.flags & SB_NEED_LINE, 0);
    engine->in_directive = 0;
}

TEST_F(next_line, the_last_buffer_stays_at_the_end_of_input)
{
    open_text("only\\\n");
    ASSERT_TRUE(cpp_next_line(engine));
    // The text has 6 characters and its backslash joins the last line to the newline added at
    // offset 6, so next_line ends up at 7, one past the limit.
    EXPECT_EQ(source.next_line, source.rlimit + 1);
    source.flags |= SB_NEED_LINE;
    const unsigned line = current_line_number();
    EXPECT_FALSE(cpp_next_line(engine));
    EXPECT_EQ(source.next_line, source.rlimit) << "clipped to the end";
    EXPECT_EQ(internals()->buffer, &source);
    EXPECT_EQ(current_line_number(), line + 1) << "EOF gets a line of its own";
    EXPECT_FALSE(cpp_next_line(engine));
}

TEST_F(next_line, a_finished_inner_buffer_is_left_for_the_outer_one)
{
    open_text("outer\n");
    std::string inner_text;
    push_text(engine, inner_text, "inner");
    ASSERT_TRUE(cpp_next_line(engine));
    EXPECT_EQ(current_text(internals()->buffer), "inner");
    internals()->buffer->flags |= SB_NEED_LINE;

    // While arguments are being collected the inner buffer must stay current, or a call could
    // swallow text of the outer one. With the state back at 0 the same request moves on to
    // "outer".
    internals()->state.collecting_args = 2;
    EXPECT_FALSE(cpp_next_line(engine)) << "arguments never run past the end of a buffer";
    EXPECT_NE(internals()->buffer, &source);
    internals()->state.collecting_args = 0;

    ASSERT_TRUE(cpp_next_line(engine));
    EXPECT_EQ(internals()->buffer, &source);
    EXPECT_EQ(current_text(&source), "outer");
}

TEST_F(next_line, a_buffer_may_ask_to_end_in_eof)
{
    open_text("outer\n");
    std::string inner_text;
    source_buffer* inner = push_text(engine, inner_text, "");
    // Without this flag the empty buffer would give way to "outer" and the call would succeed.
    inner->flags |= SB_RETURN_AT_EOF;
    EXPECT_FALSE(cpp_next_line(engine));
    EXPECT_EQ(internals()->buffer, inner);
    // The finished buffer stayed on the stack, so the test takes it off while its text still
    // exists.
    pop_source_buffer(engine);
}

}  // namespace
