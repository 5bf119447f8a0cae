// The subject window of the matcher: lazy conversion, growth, sliding,
// characters cut at its edges, folding that changes lengths, contexts.
#include "automaton.h"
#include "fileutils/pattern.h"
#include "match_context.h"
#include "pattern_input.h"
#include "pattern_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// A compiled pattern and a matcher context over a subject whose window
// starts with `size` positions.
class subject_window {
public:
    // The subject is moved into the member first because the window keeps a pointer to its bytes.
    // Compilation comes next, since opening the window needs the automaton, the byte map and the
    // syntax bits of the compiled buffer.
    subject_window(const char* pattern, int cflags, std::string subject, std::int64_t size, bool state_log = false)
        : subject_(std::move(subject))
    {
        compiled_ = pattern_compile(&buffer_, pattern, cflags) == 0;
        // A failed compile leaves no automaton to open a window with. opened_ still holds
        // PATTERN_OK then, which is why ready() tests both members.
        if (!compiled_)
            return;
        // Borrowed from buffer_, which frees it in the destructor, so the context is usable only
        // as long as this object lives.
        match.automaton = buffer_.automaton;
        match.has_state_log = state_log;
        opened_ = pattern_input_open_for_match(input(), reinterpret_cast<const unsigned char*>(subject_.data()),
                                               static_cast<std::int64_t>(subject_.size()), size, buffer_.byte_map,
                                               (buffer_.automaton->syntax & SYN_IGNORE_CASE) != 0, *buffer_.automaton);
        // The context before position 0 when no exec flag changes it: the start of the buffer also
        // counts as the start of a line.
        input().tip_context = CTX_BUFFER_START | CTX_NEWLINE;
        // One entry for each position and one more for the place after the last, so a window of 4
        // has a log of 5.
        if (state_log)
            match.state_log.assign(static_cast<std::size_t>(input().buffer_length) + 1, nullptr);
    }
    ~subject_window() { pattern_free(&buffer_); }

    // Tests assert this before they touch the window, because after a failed compile it was not
    // opened.
    bool ready() const { return compiled_ && opened_ == PATTERN_OK; }
    pattern_input& input() { return match.input; }
    // Stops at valid_length: the buffer may be longer, but positions from there on have not been
    // converted yet.
    std::string converted()
    {
        const pattern_input& in = input();
        return std::string(reinterpret_cast<const char*>(in.converted), static_cast<std::size_t>(in.valid_length));
    }
    // One entry per byte position, not per character, so a three-byte character fills three
    // entries and only its first holds the code.
    std::vector<std::int32_t> wide()
    {
        const pattern_input& in = input();
        return std::vector<std::int32_t>(in.wide.begin(), in.wide.begin() + in.valid_length);
    }
    // Runs up to and including logical_length, so the end of the text is mapped too: six positions
    // give seven offsets.
    std::vector<std::int64_t> offsets()
    {
        std::vector<std::int64_t> raw;
        for (std::int64_t i = 0; i <= input().logical_length; ++i)
            raw.push_back(input().raw_offset_of(i));
        return raw;
    }

    // Public because pattern_input_extend takes the whole context, not just the window: the state
    // log has to grow along with it.
    match_context match;

private:
    std::string subject_;
    pattern_buffer buffer_{};
    bool compiled_ = false;
    int opened_ = PATTERN_OK;
};

// The locale belongs to the whole process, so it is put back to "C" after each test; otherwise
// later tests would run with multibyte conversion.
class InputWindowUtf8 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setlocale returns null when the locale is not installed. The skip keeps the test body
        // from running with single-byte characters.
        if (!std::setlocale(LC_ALL, "C.UTF-8"))
            GTEST_SKIP() << "the C.UTF-8 locale is not available";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Short form for the expected tables below. It stands at each position that is not the first byte
// of a character.
constexpr std::int32_t NO = NO_CHAR_HERE;

}  // namespace

TEST(InputWindow, ConvertsLazilyAndGrowsByDoubling)
{
    // Folding forces a converted copy, and the upper-case result shows which bytes were converted.
    // The state log is switched on so that its growth can be checked too.
    subject_window w("a", REG_ICASE, "abcdefghij", 2, true);
    ASSERT_TRUE(w.ready());
    pattern_input& in = w.input();
    EXPECT_EQ(in.buffer_length, 2);
    // Opening only sets the sizes; the first reposition does the converting.
    EXPECT_EQ(in.valid_length, 0);
    ASSERT_EQ(pattern_input_reposition(in, 0, 0), PATTERN_OK);
    EXPECT_EQ(w.converted(), "AB");
    // Three positions are asked for, and doubling from 2 to 4 covers them.
    ASSERT_EQ(pattern_input_extend(w.match, 3), PATTERN_OK);
    EXPECT_EQ(in.buffer_length, 4);
    EXPECT_EQ(w.converted(), "ABCD");
    EXPECT_EQ(w.match.state_log.size(), 5u);
    // A minimum of 0 leaves the growth to doubling alone: 4 becomes 8, and the next call would
    // reach 16 but stops at the 10 bytes of the subject.
    ASSERT_EQ(pattern_input_extend(w.match, 0), PATTERN_OK);
    EXPECT_EQ(in.buffer_length, 8);
    // The window never grows beyond the text.
    ASSERT_EQ(pattern_input_extend(w.match, 0), PATTERN_OK);
    EXPECT_EQ(in.buffer_length, 10);
    EXPECT_EQ(w.converted(), "ABCDEFGHIJ");
    EXPECT_EQ(w.match.state_log.size(), 11u);
}

TEST(InputWindow, UnconvertedSubjectsAreUsedInPlace)
{
    const std::string subject = "abc";
    subject_window w("b", 0, subject, 2);
    ASSERT_TRUE(w.ready());
    EXPECT_FALSE(w.input().converted_owned);
    // With nothing to convert, all three bytes are valid at once, although the window was opened
    // with a size of 2.
    EXPECT_EQ(w.input().valid_length, 3);
    ASSERT_EQ(pattern_input_reposition(w.input(), 1, 0), PATTERN_OK);
    // Compares addresses, not contents: sliding moves the pointer along the raw text and copies
    // nothing.
    EXPECT_EQ(w.input().converted, w.input().raw_text + 1);
    EXPECT_EQ(w.converted(), "bc");
}

TEST(InputWindow, SlidesForwardAndRestartsWhenMovedBack)
{
    subject_window w("\\bA", REG_ICASE | REG_NEWLINE, "ab\ncd", 8);
    ASSERT_TRUE(w.ready());
    pattern_input& in = w.input();
    ASSERT_EQ(pattern_input_reposition(in, 0, 0), PATTERN_OK);
    EXPECT_EQ(w.converted(), "AB\nCD");
    // Byte 2 is the newline, so a window at 3 follows a line end and has two bytes left.
    ASSERT_EQ(pattern_input_reposition(in, 3, 0), PATTERN_OK);
    EXPECT_EQ(in.window_start, 3);
    EXPECT_EQ(in.logical_length, 2);
    EXPECT_EQ(w.converted(), "CD");
    EXPECT_EQ(in.tip_context, unsigned{CTX_NEWLINE});
    // A move backwards converts again from the new start. Byte 0, the "a", now precedes the window
    // and gives the word context.
    ASSERT_EQ(pattern_input_reposition(in, 1, 0), PATTERN_OK);
    EXPECT_EQ(w.converted(), "B\nCD");
    EXPECT_EQ(in.tip_context, unsigned{CTX_WORD});
    // Back to the start: the context before it follows the exec flags.
    ASSERT_EQ(pattern_input_reposition(in, 0, REG_NOTBOL), PATTERN_OK);
    EXPECT_EQ(in.tip_context, unsigned{CTX_BUFFER_START});
    // Leaves the start first, so that the next call is again a move back to 0, this time without
    // REG_NOTBOL.
    ASSERT_EQ(pattern_input_reposition(in, 2, 0), PATTERN_OK);
    ASSERT_EQ(pattern_input_reposition(in, 0, 0), PATTERN_OK);
    EXPECT_EQ(in.tip_context, unsigned{CTX_BUFFER_START | CTX_NEWLINE});
}

TEST(InputWindow, ContextAtTheEndFollowsTheExecFlags)
{
    subject_window w("a$", 0, "xa", 4);
    ASSERT_TRUE(w.ready());
    ASSERT_EQ(pattern_input_reposition(w.input(), 1, 0), PATTERN_OK);
    // The window starts at byte 1 of two, so index 1 is the end of the text. REG_NOTEOL takes away
    // the line end there but not the buffer end.
    EXPECT_EQ(pattern_input_context_at(w.input(), 1, 0), unsigned{CTX_BUFFER_END | CTX_NEWLINE});
    EXPECT_EQ(pattern_input_context_at(w.input(), 1, REG_NOTEOL), unsigned{CTX_BUFFER_END});
    // An "x" precedes the window, yet 0 is expected with this pattern, while the tests whose
    // patterns contain \b expect CTX_WORD after a letter.
    EXPECT_EQ(pattern_input_context_at(w.input(), -1, 0), 0u);
}

TEST_F(InputWindowUtf8, CharacterCutAtTheEdgeWaitsForGrowth)
{
    // "€" is three bytes; the smallest window holds the longest character.
    const int longest = MB_CUR_MAX;
    // The "b" is a literal of its own because it is a hex digit and would otherwise be read as
    // part of the escape before it.
    const std::string subject = std::string(longest - 1, 'a') + "\xe2\x82\xac"
                                                                "b";
    subject_window w("[^a]", REG_EXTENDED, subject, 1);
    ASSERT_TRUE(w.ready());
    pattern_input& in = w.input();
    ASSERT_TRUE(in.multibyte());
    EXPECT_EQ(in.buffer_length, longest);
    ASSERT_EQ(pattern_input_reposition(in, 0, 0), PATTERN_OK);
    // Only the first byte of "€" fits into the window, so conversion stops before it instead of
    // taking that byte for a broken character.
    EXPECT_EQ(in.valid_length, longest - 1);
    ASSERT_EQ(pattern_input_extend(w.match, longest + 1), PATTERN_OK);
    // The whole subject: longest - 1 letters, three bytes of "€" and the "b".
    ASSERT_EQ(in.valid_length, longest + 3);
    const std::size_t euro = static_cast<std::size_t>(longest - 1);
    EXPECT_EQ(w.wide()[euro], 0x20AC);
    EXPECT_EQ(w.wide()[euro + 1], NO);
    EXPECT_EQ(w.wide()[euro + 2], NO);
    EXPECT_EQ(w.wide()[euro + 3], 'b');
    EXPECT_EQ(in.char_length(longest - 1), 3);
}

TEST_F(InputWindowUtf8, StartInsideACharacterMarksItsRest)
{
    // "é" spans bytes 1 and 2; a window at 2 starts inside it, whether it
    // slides there or is set up there afresh.
    const std::string subject = "x\xc3\xa9y";
    subject_window slid("\\bx", REG_EXTENDED, subject, 8);
    subject_window fresh("\\bx", REG_EXTENDED, subject, 8);
    ASSERT_TRUE(slid.ready());
    ASSERT_TRUE(fresh.ready());
    ASSERT_EQ(pattern_input_reposition(slid.input(), 0, 0), PATTERN_OK);
    ASSERT_EQ(pattern_input_reposition(slid.input(), 2, 0), PATTERN_OK);
    // This window has not been at 0, so it cannot take the character boundaries from an earlier
    // conversion and has to find them in the raw bytes.
    ASSERT_EQ(pattern_input_reposition(fresh.input(), 2, 0), PATTERN_OK);
    for (subject_window* w : {&slid, &fresh}) {
        pattern_input& in = w->input();
        EXPECT_EQ(w->wide(), (std::vector<std::int32_t>{NO, 'y'}));
        EXPECT_FALSE(in.begins_char(0));
        EXPECT_TRUE(in.begins_char(1));
        EXPECT_EQ(in.tip_context, unsigned{CTX_WORD});
        // Position 0 is the rest of "é", so it takes the context of that character, which lies
        // before the window.
        EXPECT_EQ(pattern_input_context_at(in, 0, 0), unsigned{CTX_WORD});
    }
}

TEST_F(InputWindowUtf8, FoldingThatChangesLengthsMapsOffsets)
{
    // "ı" (2 bytes) folds to "I" (1), "ɐ" (2) to "Ɐ" (3).
    const std::string subject = "\xc4\xb1"
                                "a\xc9\x90"
                                "b";
    subject_window w("\\ba", REG_EXTENDED | REG_ICASE, subject, 16);
    ASSERT_TRUE(w.ready());
    pattern_input& in = w.input();
    // Raw offset 3 lies just before "ɐ". Set before the first conversion, so that folding has to
    // move it.
    in.raw_stop = in.stop = 3;
    ASSERT_EQ(pattern_input_reposition(in, 0, 0), PATTERN_OK);
    EXPECT_TRUE(in.offsets_in_use);
    EXPECT_EQ(w.converted(), "IA\xe2\xb1\xaf"
                             "B");
    EXPECT_EQ(w.wide(), (std::vector<std::int32_t>{'I', 'A', 0x2C6F, NO, NO, 'B'}));
    // One byte lost on "ı" and one gained on "ɐ" cancel out, so the length equals the raw one
    // although the offsets between differ.
    EXPECT_EQ(in.logical_length, 6);
    EXPECT_EQ(w.offsets(), (std::vector<std::int64_t>{0, 2, 3, 4, 4, 5, 6}));
    // The stop moves with the characters before it only.
    EXPECT_EQ(in.stop, 2);

    // Sliding to a character start keeps the map, relative to the window.
    ASSERT_EQ(pattern_input_reposition(in, 2, 0), PATTERN_OK);
    EXPECT_TRUE(in.offsets_in_use);
    EXPECT_EQ(w.converted(), "A\xe2\xb1\xaf"
                             "B");
    EXPECT_EQ(w.offsets(), (std::vector<std::int64_t>{0, 1, 2, 2, 3, 4}));
    // Four raw bytes are left, but "ɐ" takes three positions when folded.
    EXPECT_EQ(in.logical_length, 5);
    EXPECT_EQ(in.tip_context, unsigned{CTX_WORD});

    // Inside "ɐ": its second byte begins the window as a non-start.
    ASSERT_EQ(pattern_input_reposition(in, 4, 0), PATTERN_OK);
    // From here on each position stands for one raw byte, so no map is needed.
    EXPECT_FALSE(in.offsets_in_use);
    // 0xff fills the place of the cut character; it occurs in no UTF-8 text, so it cannot pass for
    // a real one.
    EXPECT_EQ(w.converted(), "\xff"
                             "B");
    EXPECT_EQ(w.wide(), (std::vector<std::int32_t>{NO, 'B'}));
    EXPECT_EQ(in.logical_length, 2);
    EXPECT_EQ(in.tip_context, unsigned{CTX_WORD});
}

TEST_F(InputWindowUtf8, LongerFoldedFormAtTheEdgeWaitsForGrowth)
{
    const int longest = MB_CUR_MAX;
    // The raw bytes fill the smallest window exactly, but the folded "Ɐ" needs one position more
    // than is left.
    const std::string subject = std::string(longest - 2, 'a') + "\xc9\x90";
    subject_window w("a", REG_EXTENDED | REG_ICASE, subject, 1);
    ASSERT_TRUE(w.ready());
    pattern_input& in = w.input();
    ASSERT_EQ(pattern_input_reposition(in, 0, 0), PATTERN_OK);
    EXPECT_EQ(in.valid_length, longest - 2);
    EXPECT_FALSE(in.offsets_in_use);
    // The window has to grow past the raw length here. If longest is 6, the four letters and the
    // three bytes of "Ɐ" take seven positions for six raw bytes.
    ASSERT_EQ(pattern_input_extend(w.match, 0), PATTERN_OK);
    EXPECT_TRUE(in.offsets_in_use);
    EXPECT_EQ(in.logical_length, longest + 1);
    EXPECT_EQ(in.valid_length, in.logical_length);
    EXPECT_EQ(in.raw_offset_of(longest - 2), longest - 2);
    EXPECT_EQ(in.raw_offset_of(longest), longest - 1);
    EXPECT_EQ(in.raw_offset_of(longest + 1), longest);
}

// Matches that lie far beyond the first window, through the public calls.
TEST_F(InputWindowUtf8, MatchesFarIntoLongSubjects)
{
    std::string dotless;
    for (int i = 0; i < 300; ++i)
        dotless += "\xc4\xb1";
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xc3\xa9";
    const int icase = REG_EXTENDED | REG_ICASE;
    // The match is at position 300 of the folded text, but spans are reported in raw bytes, hence
    // 600.
    EXPECT_EQ(match_text("AB", icase, dotless + "ab"), "(600,602)");
    EXPECT_EQ(match_text("(I+)b", icase, dotless + "B", 0, 2), "(0,601)(0,600)");
    // The "x" shifts the run by one: 200 two-byte characters span 1 to 401, and "z" ends at 402.
    EXPECT_EQ(match_text("(\xc3\x89+)Z$", icase, "x" + accents + "z", 0, 2), "(1,402)(1,401)");
    // The bracket has to take "€" as one character of three bytes, and must not match at a second
    // byte of an "é".
    EXPECT_EQ(match_text("[^\xc3\xa9]", REG_EXTENDED, accents + "\xe2\x82\xac", 0, 1), "(400,403)");
    EXPECT_EQ(match_text("(.)\\1$", REG_EXTENDED, accents, 0, 2), "(396,400)(396,398)");
}

// A start inside a character whose folded form changed the lengths used
// to be moved silently to the next character.
TEST_F(InputWindowUtf8, AnchoredMatchInsideAFoldedCharacterFails)
{
    // The syntax is a global setting that pattern_compile_with_syntax reads, so the old value is
    // kept and put back at the end.
    const std::uint64_t previous = pattern_set_syntax(SYNTAX_POSIX_EXTENDED | SYN_IGNORE_CASE);
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile_with_syntax("a", 1, &buffer), nullptr);
    const char subject[] = "\xc4\xb1"
                           "a";
    // Offset 1 is the second byte of "ı". An anchored match may not move on to the "a" at 2, while
    // the searches below may.
    EXPECT_EQ(pattern_match_at(&buffer, subject, 3, 1, nullptr), -1);
    EXPECT_EQ(pattern_match_at(&buffer, subject, 3, 2, nullptr), 1);
    EXPECT_EQ(pattern_search_from(&buffer, subject, 3, 1, 2, nullptr), 2);
    // A negative range searches backwards: from 3, where no text is left, down to the "a" at 2.
    EXPECT_EQ(pattern_search_from(&buffer, subject, 3, 3, -3, nullptr), 2);
    pattern_free(&buffer);
    pattern_set_syntax(previous);
}
