/*
 * Checks the quoting functions against fixed expected texts, and the shell styles also by letting
 * real shells read the result back. Most cases go through quoted(), which measures, writes and
 * compares both ways of giving the input length. The tests share process-wide state: the locale,
 * errno and the table of result slots. LocaleScope puts the locale back to "C" when a test ends,
 * and the tests that grow the slot table release it at their end.
 */
#include "fileutils/quote.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Quotes input into a buffer of exactly the measured size and returns the text without its NUL.
// Cases that use it therefore also check the length result and the terminator.
std::string quoted(const std::string& input, quote_style style, int flags = 0)
{
    // With a null buffer of size 0 the call only counts. The count leaves out the closing NUL,
    // hence the + 1 below: "a b" in the shell style gives 5 and needs 6 bytes.
    size_t needed =
        quote_buffer_styled(nullptr, 0, input.data(), input.size(), style, flags, nullptr, nullptr, nullptr);
    // The filler is not NUL, so the check of out[needed] holds only if the call wrote the
    // terminator itself.
    std::string out(needed + 1, '\x7f');
    size_t written = quote_buffer_styled(out.data(), out.size(), input.data(), input.size(), style, flags, nullptr,
                                         nullptr, nullptr);
    EXPECT_EQ(written, needed);
    EXPECT_EQ(out[needed], '\0');
    out.resize(needed);
    // The NUL-terminated form gives the same result when there is no NUL inside.
    if (input.find('\0') == std::string::npos) {
        // A fresh buffer with the same filler, so that text left over from the first call cannot
        // make the comparison succeed.
        std::string again(needed + 1, '\x7f');
        quote_buffer_styled(again.data(), again.size(), input.c_str(), quote_nul_terminated, style, flags, nullptr,
                            nullptr, nullptr);
        again.resize(needed);
        EXPECT_EQ(again, out) << "NUL-terminated form of " << input;
    }
    return out;
}

// The destructor sets "C" rather than the locale found on entry, so nested scopes would not
// restore the outer one. A locale that cannot be set records a failure, but the test body still
// runs, in the locale that was active before.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) { EXPECT_NE(setlocale(LC_ALL, name), nullptr); }
    ~LocaleScope() { setlocale(LC_ALL, "C"); }
};

// One input with its expected text in ten styles. The tables fill the members by position, so a
// change in their order has to be carried into every row.
struct StyleRow {
    const char* input;
    const char *literal, *shell, *shell_always, *shell_escape, *shell_escape_always;
    const char *c, *c_maybe, *escape, *locale, *clocale;
};

void check_rows(const StyleRow* rows, size_t count)
{
    for (size_t r = 0; r < count; ++r) {
        const StyleRow& row = rows[r];
        // Indexed by the enum value below, so the order here has to follow the numbering of
        // quote_style from QS_LITERAL to QS_CLOCALE.
        const char* expected[] = {row.literal, row.shell,   row.shell_always, row.shell_escape, row.shell_escape_always,
                                  row.c,       row.c_maybe, row.escape,       row.locale,       row.clocale};
        for (int style = QS_LITERAL; style <= QS_CLOCALE; ++style)
            EXPECT_EQ(quoted(row.input, static_cast<quote_style>(style)), expected[style])
                << "input \"" << row.input << "\" style " << quote_style_names[style];
    }
}

TEST(Quote, StylesInTheCLocale)
{
    // In the shell styles an apostrophe alone switches to double quotes (it's), but together with
    // $ it is written as '\'' between single-quoted pieces. The escape variants close the quotes
    // around an unprintable byte and put it in $'...', so a newline between a and b gives
    // 'a'$'\n''b'; at the start this leaves an empty '' in front. Position matters too: { is
    // quoted alone but not in a{b}, while # and ~ are tested as the first character.
    static const StyleRow rows[] = {
        {"", "", "''", "''", "''", "''", "\"\"", "", "", "''", "\"\""},
        {"file.txt", "file.txt", "file.txt", "'file.txt'", "file.txt", "'file.txt'", "\"file.txt\"", "file.txt",
         "file.txt", "'file.txt'", "\"file.txt\""},
        {"a b", "a b", "'a b'", "'a b'", "'a b'", "'a b'", "\"a b\"", "a b", "a b", "'a b'", "\"a b\""},
        {"it's", "it's", "\"it's\"", "\"it's\"", "\"it's\"", "\"it's\"", "\"it's\"", "it's", "it's", "'it\\'s'",
         "\"it's\""},
        {"a'$b", "a'$b", "'a'\\''$b'", "'a'\\''$b'", "'a'\\''$b'", "'a'\\''$b'", "\"a'$b\"", "a'$b", "a'$b", "'a\\'$b'",
         "\"a'$b\""},
        {"a\nb", "a\nb", "'a\nb'", "'a\nb'", "'a'$'\\n''b'", "'a'$'\\n''b'", "\"a\\nb\"", "\"a\\nb\"", "a\\nb",
         "'a\\nb'", "\"a\\nb\""},
        {"a\n", "a\n", "'a\n'", "'a\n'", "'a'$'\\n'", "'a'$'\\n'", "\"a\\n\"", "\"a\\n\"", "a\\n", "'a\\n'",
         "\"a\\n\""},
        {"q\"x", "q\"x", "'q\"x'", "'q\"x'", "'q\"x'", "'q\"x'", "\"q\\\"x\"", "\"q\\\"x\"", "q\"x", "'q\"x'",
         "\"q\\\"x\""},
        {"a\\b", "a\\b", "'a\\b'", "'a\\b'", "'a\\b'", "'a\\b'", "\"a\\\\b\"", "a\\b", "a\\\\b", "'a\\\\b'",
         "\"a\\\\b\""},
        {"\xff", "\xff", "\xff", "'\xff'", "''$'\\377'", "''$'\\377'", "\"\\377\"", "\"\\377\"", "\\377", "'\\377'",
         "\"\\377\""},
        {"\a\b\f\v\r\t", "\a\b\f\v\r\t", "'\a\b\f\v\r\t'", "'\a\b\f\v\r\t'", "''$'\\a\\b\\f\\v\\r\\t'",
         "''$'\\a\\b\\f\\v\\r\\t'", "\"\\a\\b\\f\\v\\r\\t\"", "\"\\a\\b\\f\\v\\r\\t\"", "\\a\\b\\f\\v\\r\\t",
         "'\\a\\b\\f\\v\\r\\t'", "\"\\a\\b\\f\\v\\r\\t\""},
        {"x\x01y", "x\x01y", "x\x01y", "'x\x01y'", "'x'$'\\001''y'", "'x'$'\\001''y'", "\"x\\001y\"", "\"x\\001y\"",
         "x\\001y", "'x\\001y'", "\"x\\001y\""},
        {"{", "{", "'{'", "'{'", "'{'", "'{'", "\"{\"", "{", "{", "'{'", "\"{\""},
        {"a{b}", "a{b}", "a{b}", "'a{b}'", "a{b}", "'a{b}'", "\"a{b}\"", "a{b}", "a{b}", "'a{b}'", "\"a{b}\""},
        {"#x~", "#x~", "'#x~'", "'#x~'", "'#x~'", "'#x~'", "\"#x~\"", "#x~", "#x~", "'#x~'", "\"#x~\""},
        {"~#", "~#", "'~#'", "'~#'", "'~#'", "'~#'", "\"~#\"", "~#", "~#", "'~#'", "\"~#\""},
        {"*?", "*?", "'*?'", "'*?'", "'*?'", "'*?'", "\"*?\"", "*?", "*?", "'*?'", "\"*?\""},
        {"@x", "@x", "@x", "'@x'", "@x", "'@x'", "\"@x\"", "@x", "@x", "'@x'", "\"@x\""},
        {"-_%+,./:]09AZaz", "-_%+,./:]09AZaz", "-_%+,./:]09AZaz", "'-_%+,./:]09AZaz'", "-_%+,./:]09AZaz",
         "'-_%+,./:]09AZaz'", "\"-_%+,./:]09AZaz\"", "-_%+,./:]09AZaz", "-_%+,./:]09AZaz", "'-_%+,./:]09AZaz'",
         "\"-_%+,./:]09AZaz\""},
    };
    check_rows(rows, std::size(rows));
}

TEST(Quote, StylesInAUtf8Locale)
{
    LocaleScope scope("C.UTF-8");
    // Valid multibyte characters stay whole, while the bytes of a broken sequence are escaped one
    // by one in octal. In "\xc3(" only the first byte is escaped and the parenthesis is kept as a
    // character of its own. "\xc2\x85" is valid UTF-8 for a control character, so it is escaped
    // although it decodes. Both locale styles use curly marks here, and a closing mark inside the
    // text gets a backslash.
    static const StyleRow rows[] = {
        {"", "", "''", "''", "''", "''", "\"\"", "", "", "‘’", "‘’"},
        {"abc", "abc", "abc", "'abc'", "abc", "'abc'", "\"abc\"", "abc", "abc", "‘abc’", "‘abc’"},
        {"é", "é", "é", "'é'", "é", "'é'", "\"é\"", "é", "é", "‘é’", "‘é’"},
        {"it’s", "it’s", "it’s", "'it’s'", "it’s", "'it’s'", "\"it’s\"", "it’s", "it’s", "‘it\\’s’", "‘it\\’s’"},
        {"x\xff", "x\xff", "x\xff", "'x\xff'", "'x'$'\\377'", "'x'$'\\377'", "\"x\\377\"", "\"x\\377\"", "x\\377",
         "‘x\\377’", "‘x\\377’"},
        {"a\xe2\x80", "a\xe2\x80", "a\xe2\x80", "'a\xe2\x80'", "'a'$'\\342\\200'", "'a'$'\\342\\200'",
         "\"a\\342\\200\"", "\"a\\342\\200\"", "a\\342\\200", "‘a\\342\\200’", "‘a\\342\\200’"},
        {"\xc3(", "\xc3(", "'\xc3('", "'\xc3('", "''$'\\303''('", "''$'\\303''('", "\"\\303(\"", "\"\\303(\"", "\\303(",
         "‘\\303(’", "‘\\303(’"},
        {"\xc2\x85", "\xc2\x85", "\xc2\x85", "'\xc2\x85'", "''$'\\302\\205'", "''$'\\302\\205'", "\"\\302\\205\"",
         "\"\\302\\205\"", "\\302\\205", "‘\\302\\205’", "‘\\302\\205’"},
    };
    check_rows(rows, std::size(rows));
}

TEST(Quote, NulBytesWithAGivenLength)
{
    // The literal is split because "\01" would be read as one octal escape. The same problem
    // shapes the result: before a digit the NUL is written with three octal digits, \000, so that
    // the 1 stays separate.
    EXPECT_EQ(quoted(std::string("a\0"
                                 "1",
                                 3),
                     QS_C),
              "\"a\\0001\"");
    // No digit follows here, so the short form \0 is enough.
    EXPECT_EQ(quoted(std::string("a\0", 2), QS_C), "\"a\\0\"");
    EXPECT_EQ(quoted(std::string("a\0b", 3), QS_LITERAL), std::string("a\0b", 3));
    EXPECT_EQ(quoted(std::string("a\0b", 3), QS_LITERAL, QF_ELIDE_NUL), "ab");
    // The slot call drops the NUL by default; had it been kept, this string comparison would see
    // only "a".
    EXPECT_STREQ(quote_slot_len(0, "a\0b", 3), "ab");
    // The $'...' piece is closed before the 7, so the short \0 cannot take in the digit.
    EXPECT_EQ(quoted(std::string("\0"
                                 "7",
                                 2),
                     QS_SHELL_ESCAPE_ALWAYS),
              "''$'\\0''7'");
}

TEST(Quote, FlagsAndExtraCharacters)
{
    // The input is split so that the source itself holds no trigraph. The flag puts "" between the
    // two question marks, which a C compiler joins again as adjacent strings.
    EXPECT_EQ(quoted("?"
                     "?=",
                     QS_C, QF_SPLIT_TRIGRAPHS),
              "\"?\"\"?=\"");
    EXPECT_EQ(quoted("?"
                     "?=",
                     QS_C),
              "\"?"
              "?=\"");
    EXPECT_EQ(quoted("??x", QS_C, QF_SPLIT_TRIGRAPHS), "\"??x\"");
    // The outer marks are left out only while the text needs no quoting: abc stays bare, but the
    // newline in the next case brings the quotes back together with the escape.
    EXPECT_EQ(quoted("abc", QS_C, QF_ELIDE_OUTER), "abc");
    EXPECT_EQ(quoted("a\nb", QS_C, QF_ELIDE_OUTER), "\"a\\nb\"");
    EXPECT_EQ(quoted("ab", QS_SHELL_ALWAYS, QF_ELIDE_OUTER), "ab");
    EXPECT_EQ(quoted("a b", QS_SHELL_ALWAYS, QF_ELIDE_OUTER), "'a b'");
    EXPECT_EQ(quoted("abc", QS_LOCALE, QF_ELIDE_OUTER), "abc");

    // A set of 256 bits, one for each byte value, in eight words of 32 bits. The colon is 58 in
    // ASCII, so it lands in word 1, bit 26.
    unsigned extra[8] = {};
    extra[':' / 32] |= 1u << (':' % 32);
    // Quotes s with the colon as an extra character to escape. The fixed 64 bytes must hold the
    // whole result and its NUL, since the string is built up to the terminator.
    auto with_extra = [&](const char* s, quote_style style) {
        char out[64];
        quote_buffer_styled(out, sizeof out, s, quote_nul_terminated, style, 0, extra, nullptr, nullptr);
        return std::string(out);
    };
    EXPECT_EQ(with_extra("a:b", QS_C), "\"a\\:b\"");
    EXPECT_EQ(with_extra("a:b", QS_ESCAPE), "a\\:b");
    // The literal style has no escapes, so the extra set changes nothing.
    EXPECT_EQ(with_extra("a:b", QS_LITERAL), "a:b");
    // Forced outer marks drop the extra set.
    EXPECT_EQ(with_extra("a:b", QS_C_MAYBE), "\"a:b\"");
    // The colon still causes the quoting, but inside the single quotes it gets no backslash.
    EXPECT_EQ(with_extra("a:b", QS_SHELL_ESCAPE), "'a:b'");
}

TEST(Quote, CustomMarksAndTruncation)
{
    // Only a closing mark inside the text is escaped, with one backslash before the whole mark,
    // even when it is two characters long.
    EXPECT_STREQ(quote_custom_marks("<<", ">>", "a>>b"), "<<a\\>>b>>");
    EXPECT_STREQ(quote_slot_custom(1, "[", "]", "x]"), "[x\\]]");

    // Too small on purpose: the quote and three letters fill all four bytes and leave no room for
    // a NUL, so the content is compared with memcmp. The result is still the full length, 6
    // letters plus 2 quotes.
    char small[4];
    size_t needed =
        quote_buffer_styled(small, sizeof small, "abcdef", quote_nul_terminated, QS_C, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(needed, 8u);
    EXPECT_EQ(memcmp(small, "\"abc", 4), 0);
    // An apostrophe switches to measuring; the result is redone into the real size.
    char out[32];
    // The return value has to be the length of the final text, here 8, and not a count left from
    // the measuring pass.
    needed = quote_buffer_styled(out, sizeof out, "a'$", quote_nul_terminated, QS_SHELL_ESCAPE_ALWAYS, 0, nullptr,
                                 nullptr, nullptr);
    EXPECT_STREQ(out, "'a'\\''$'");
    EXPECT_EQ(needed, strlen(out));
}

TEST(QuoteDeathTest, CallerErrorsAbort)
{
    // Each statement runs in a child process, so the abort does not end the test program. The
    // empty pattern accepts any error output.
    EXPECT_DEATH(quote_styled(QS_CUSTOM, "x"), "");
    EXPECT_DEATH(quote_custom_marks(nullptr, "'", "x"), "");
    EXPECT_DEATH(quote_slot(-1, "x"), "");
    EXPECT_DEATH(quote_buffer_styled(nullptr, 0, "x", 1, static_cast<quote_style>(11), 0, nullptr, nullptr, nullptr),
                 "");
}

TEST(Quote, SlotsKeepErrnoAndGrow)
{
    // A known value set beforehand shows whether a later call changes errno, even one that
    // succeeds.
    errno = ENOENT;
    char* first = quote_name("one");
    EXPECT_EQ(errno, ENOENT);
    EXPECT_STREQ(first, "'one'");
    // Using slot 5 must leave the text in the first slot alone, although the table has to grow;
    // the count then reads 8, not 6.
    char* other = quote_name_slot(5, "five");
    EXPECT_STREQ(other, "'five'");
    EXPECT_STREQ(first, "'one'");
    EXPECT_EQ(quote_slot_count(), 8);
    // Compares pointers, not text: the call has to reuse the buffer handed out for "one", so a
    // later call on the same slot overwrites an earlier result.
    EXPECT_EQ(quote_plain("one"), first);

    // 300 letters and two quotes make 302 characters, too many for the slot's first buffer, so the
    // call has to return a different one.
    std::string long_name(300, 'n');
    char* heap = quote_name(long_name.c_str());
    EXPECT_NE(heap, first);
    EXPECT_EQ(strlen(heap), 302u);
    EXPECT_EQ(errno, ENOENT);
    // After the release one slot remains, and the next result is again in the very first buffer.
    quote_slots_free();
    EXPECT_EQ(quote_slot_count(), 1);
    EXPECT_EQ(quote_name("x"), first);

    EXPECT_STREQ(quote_with_colon("a:b"), "a:b");
    // The colon gets its backslash in a style that escapes; the default style in the case above
    // leaves it as it is.
    EXPECT_STREQ(quote_slot_styled_colon(2, QS_ESCAPE, "a:b"), "a\\:b");
    EXPECT_STREQ(quote_styled(QS_SHELL_ESCAPE_ALWAYS, "f"), "'f'");
    quote_slots_free();
}

TEST(Quote, EntryPointsKeepErrnoWhenDecodingFails)
{
    // Decoding an invalid sequence sets errno inside the engine.
    LocaleScope scope("C.UTF-8");
    // Zeroed, so no flags are set and no extra characters are marked.
    quote_settings settings{};
    settings.style_kind = QS_C;
    char out[32];
    // The lambdas capture nothing and so convert to plain function pointers. They share one
    // signature, and each takes only the arguments its entry point needs.
    const struct {
        const char* name;
        void (*call)(quote_settings*, char*, size_t);
    } calls[] = {
        {"quote_buffer",
         [](quote_settings* s, char* o, size_t n) { quote_buffer(o, n, "a\xff", quote_nul_terminated, s); }},
        {"quote_buffer defaults",
         [](quote_settings*, char* o, size_t n) { quote_buffer(o, n, "a\xff\xfe", 3, nullptr); }},
        {"quote_alloc", [](quote_settings* s, char*, size_t) { free(quote_alloc("a\xff", 2, s)); }},
        {"quote_name", [](quote_settings*, char*, size_t) { quote_name("\xc3("); }},
        {"quote_slot_styled",
         [](quote_settings*, char*, size_t) { quote_slot_styled(3, QS_SHELL_ESCAPE, "x\xe2\x80"); }},
    };
    for (const auto& c : calls) {
        // Set again for each entry, so that a change made by one call cannot show up as a failure
        // of the next.
        errno = ENOENT;
        c.call(&settings, out, sizeof out);
        EXPECT_EQ(errno, ENOENT) << c.name;
    }
    // Shows that the settings used above really lead to the invalid byte being decoded and
    // escaped.
    quote_buffer(out, sizeof out, "a\xff", quote_nul_terminated, &settings);
    EXPECT_STREQ(out, "\"a\\377\"");
    quote_slots_free();
}

TEST(Quote, AllocatedResults)
{
    size_t length = 0;
    // With a place for the length the NUL is kept, since the caller can tell where the text ends.
    // The length 3 leaves out the terminator, which the comparison of 4 bytes includes.
    char* text = quote_alloc_len("a\0b", 3, &length, nullptr);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(memcmp(text, "a\0b", 4), 0);
    free(text);
    // Without a length the NUL is dropped instead, so the result is a whole C string. Both results
    // belong to the caller, who frees them.
    text = quote_alloc("a\0b", 3, nullptr);
    EXPECT_STREQ(text, "ab");
    free(text);
}

TEST(Quote, SettingsRecords)
{
    // Cloning null copies the default settings into a record that the caller frees.
    quote_settings* settings = quote_options_clone(nullptr);
    EXPECT_EQ(quote_options_style(settings), QS_LITERAL);
    quote_options_set_style(settings, QS_C);
    // The setters return the previous value: first 0, then the 1 stored by this call.
    EXPECT_EQ(quote_options_set_char(settings, 'x', 1), 0);
    EXPECT_EQ(quote_options_set_char(settings, 'x', 1), 1);
    EXPECT_EQ(quote_options_set_flags(settings, QF_ELIDE_OUTER), 0);
    EXPECT_EQ(quote_options_set_flags(settings, 0), QF_ELIDE_OUTER);
    char out[16];
    // The marked x is escaped like a special character although C quoting would leave it plain.
    quote_buffer(out, sizeof out, "axb", quote_nul_terminated, settings);
    EXPECT_STREQ(out, "\"a\\xb\"");
    quote_options_set_custom(settings, "(", ")");
    quote_options_set_flags(settings, 0);
    quote_buffer(out, sizeof out, "b", quote_nul_terminated, settings);
    EXPECT_STREQ(out, "(b)");
    free(settings);
    // Null stands for the defaults, which must not have changed while the clone was edited.
    EXPECT_EQ(quote_options_style(nullptr), QS_LITERAL);
    EXPECT_STREQ(quote_style_names[QS_SHELL_ESCAPE_ALWAYS], "shell-escape-always");
    // The custom style has no name of its own; its entry is null.
    EXPECT_EQ(quote_style_names[QS_CUSTOM], nullptr);
}

// Reads the quoted text back through a real shell and compares the bytes.
std::string through_shell(const char* shell, const std::string& quoted_text)
{
    // The script itself reaches the shell through a second, plain quoting.
    std::string script = "printf %s " + quoted_text;
    // Three layers: popen's shell strips the outer quoting, the named shell reads quoted_text, and
    // printf writes the bytes to od. -An drops the offsets, and -v keeps od from shortening
    // repeated lines to a star.
    std::string command = std::string(shell) + " -c " + quoted(script, QS_SHELL_ALWAYS) + " | od -An -tx1 -v";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "<popen failed>";
    std::string hex;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        hex.append(buffer, n);
    pclose(pipe);
    // od separates the bytes with blanks and newlines; without them the text has the form that
    // hex_of produces, such as 612062 for "a b".
    std::string compact;
    for (char c : hex)
        if (c != ' ' && c != '\n')
            compact += c;
    return compact;
}

std::string hex_of(const std::string& bytes)
{
    std::string out;
    char two[3];
    // Unsigned, because a negative char would widen to a negative int: 0xc3 would print as
    // ffffffc3 and be cut to "ff".
    for (unsigned char c : bytes) {
        snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

void check_shell_round_trips()
{
    static const char* const inputs[] = {
        "plain",     "a b",         "it's",    "a'$b",   "a\nb",     "tab\there\n",
        "x\x01y",    "back\\slash", "*?[x]",   "{",      "~user",    "#c",
        "$HOME",     "!bang",       "'",       "''",     "\xff\xfe", "\xc3\xa9t\xc3\xa9",
        "a\xe2\x80", "`cmd`",       "a|b&c;d", "\"dq\"", "a\n'b",    "'\t'",
        "x'\xff'$",
    };
    for (const char* input : inputs) {
        for (quote_style style : {QS_SHELL, QS_SHELL_ALWAYS, QS_SHELL_ESCAPE, QS_SHELL_ESCAPE_ALWAYS}) {
            std::string text = quoted(input, style);
            EXPECT_EQ(through_shell("bash", text), hex_of(input))
                << quote_style_names[style] << " of " << hex_of(input) << " gave " << text;
            // dash gets only the two styles that never write $'...', a form not every shell knows.
            if (style == QS_SHELL || style == QS_SHELL_ALWAYS) {
                EXPECT_EQ(through_shell("dash", text), hex_of(input))
                    << "dash, " << quote_style_names[style] << " of " << hex_of(input);
            }
        }
    }
}

TEST(Quote, ShellStylesRoundTripThroughAShell) { check_shell_round_trips(); }

TEST(Quote, ShellStylesRoundTripThroughAShellInUtf8)
{
    // Changes how this process decodes the input. The shells started by popen still take their
    // locale from the environment.
    LocaleScope scope("C.UTF-8");
    check_shell_round_trips();
}

}  // namespace
