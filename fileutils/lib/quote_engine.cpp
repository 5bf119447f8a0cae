/*
 * Rewrites a byte string in a chosen quoting style, writing no more than the buffer holds but
 * returning the full length needed. quote_buffer_styled builds a quoting_pass, whose run() sets up
 * the style, walks the input and finishes the text. Styles that may leave out the outer marks
 * start without them; input that needs them throws restart_request, and a second pass starts over
 * with the marks forced. Shell text with an apostrophe can also take another pass, because its
 * final form is known only at the end.
 */
#include "fileutils/quote.h"

#include "fileutils/ascii_case.h"
#include "fileutils/locale_info.h"
#include "fileutils/translate.h"

#include <cstdlib>
#include <cstring>
#include <cuchar>
#include <cwctype>

namespace {

// The locale's mark for the message "`" (opening) or "'" (closing).
const char* locale_quote_char(const char* message, quote_style style)
{
    const char* translation = translate(message);
    // A translation equal to the message, by pointer or by text, means the catalog offers no mark,
    // so the codeset decides.
    if (translation != message && strcmp(translation, message) != 0)
        return translation;
    const char* codeset = locale_codeset();
    bool opening = message[0] == '`';
    if (ascii_casecmp(codeset, "UTF-8") == 0)
        return opening ? "\xe2\x80\x98" : "\xe2\x80\x99";
    if (ascii_casecmp(codeset, "GB18030") == 0)
        return opening ? "\xa1\xae" : "\xa1\xaf";
    return style == QS_CLOCALE ? "\"" : "'";
}

// Reads one bit from an array of 32-bit words: 'A' is 65, so word 2, bit 1. A null set contains
// nothing.
bool in_set(const unsigned* set, unsigned char c) { return set && (set[c / 32] >> (c % 32)) & 1; }

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// Thrown out of a pass when the text needs its outer marks after all.
struct restart_request {};

// One attempt at quoting. An object serves a single run(), because stored_, size_ and length_
// change on the way; a retry builds a new object.
class quoting_pass {
public:
    quoting_pass(char* buffer, size_t size, const char* string, size_t length, quote_style style, int flags,
                 const unsigned* extra, const char* open_mark, const char* close_mark)
        : buffer_(buffer), size_(size), string_(string), length_(length), style_(style), flags_(flags), extra_(extra),
          open_mark_(open_mark), close_mark_(close_mark)
    {
    }

    // Runs the pass; throws restart_request when outer marks are forced.
    size_t run();

    // Read after run() has thrown, to choose the style to force. This works because set_up fills
    // both in before anything can restart.
    quote_style working_style() const { return working_; }
    bool backslash_escapes() const { return backslash_escapes_; }

private:
    void store(char c)
    {
        // Counting goes on past the end of the buffer, so a size of 0 turns the pass into a pure
        // measurement.
        if (stored_ < size_)
            buffer_[stored_] = c;
        ++stored_;
    }
    void store_text(const char* text)
    {
        for (; *text; ++text)
            store(*text);
    }
    bool shell_always() const { return working_ == QS_SHELL_ALWAYS; }
    // In nul-terminated mode the index must not pass the terminator, so a look at i + 2 has to
    // test i + 1 first.
    bool at_end(size_t i) const { return length_ == quote_nul_terminated ? string_[i] == '\0' : i >= length_; }
    size_t measured_length()
    {
        if (length_ == quote_nul_terminated)
            length_ = strlen(string_);
        return length_;
    }
    void restart() { throw restart_request{}; }
    void start_escape();
    void close_dollar_run();
    void set_up();
    void quote_position(size_t& i);
    bool decode_character(size_t i, size_t* bytes, bool* printable);
    size_t finish();

    char* buffer_;
    size_t size_;
    const char* string_;
    size_t length_;
    const quote_style style_;
    const int flags_;
    const unsigned* extra_;
    const char* open_mark_;
    const char* close_mark_;

    quote_style working_ = QS_LITERAL;
    bool backslash_escapes_ = false;
    // Restarts are thrown only while this is true; a forced pass runs with it false and so can't
    // restart again.
    bool elide_outer_ = false;
    // Stays empty for QS_LITERAL and QS_ESCAPE, which turns off the search for a closing mark in
    // the input.
    const char* closing_ = "";
    size_t closing_length_ = 0;
    bool dollar_run_open_ = false;
    // Cleared at the start of each position and set by start_escape, so that close_dollar_run can
    // tell escape digits from plain text.
    bool escaping_ = false;
    bool apostrophe_seen_ = false;
    // Cleared by the first character that rules out the switch to QS_C in finish().
    bool all_compatible_ = true;
    size_t real_size_ = 0;
    bool measuring_only_ = false;
    bool may_measure_only_ = true;
    size_t stored_ = 0;
};

// Begins an escape. Shell output first leaves its single quotes for a $'...' section, so a newline
// between a and b gives 'a'$'\n''b'.
void quoting_pass::start_escape()
{
    if (elide_outer_)
        restart();
    escaping_ = true;
    if (shell_always() && !dollar_run_open_) {
        store_text("'$'");
        dollar_run_open_ = true;
    }
    store('\\');
}

void quoting_pass::close_dollar_run()
{
    // The two apostrophes end the $'...' section and reopen plain quotes. While escaping_ is set
    // nothing closes, which keeps the last octal digit inside.
    if (dollar_run_open_ && !escaping_) {
        store_text("''");
        dollar_run_open_ = false;
    }
}

// Turns the requested style into a working style plus switches. All four shell styles work as
// QS_SHELL_ALWAYS and differ only in backslash_escapes_ and elide_outer_.
void quoting_pass::set_up()
{
    const bool elide_flag = flags_ & QF_ELIDE_OUTER;
    switch (style_) {
    case QS_LITERAL:
        working_ = QS_LITERAL;
        break;
    case QS_SHELL:
        working_ = QS_SHELL_ALWAYS;
        elide_outer_ = true;
        closing_ = "'";
        break;
    case QS_SHELL_ALWAYS:
        working_ = QS_SHELL_ALWAYS;
        elide_outer_ = elide_flag;
        closing_ = "'";
        break;
    case QS_SHELL_ESCAPE:
        working_ = QS_SHELL_ALWAYS;
        backslash_escapes_ = true;
        elide_outer_ = true;
        closing_ = "'";
        break;
    case QS_SHELL_ESCAPE_ALWAYS:
        working_ = QS_SHELL_ALWAYS;
        // Under QF_ELIDE_OUTER this style gets the same switches as QS_SHELL: no escapes, and no
        // outer marks at first.
        backslash_escapes_ = !elide_flag;
        elide_outer_ = elide_flag;
        closing_ = "'";
        break;
    case QS_C:
        working_ = QS_C;
        backslash_escapes_ = true;
        elide_outer_ = elide_flag;
        closing_ = "\"";
        break;
    case QS_C_MAYBE:
        working_ = QS_C;
        backslash_escapes_ = true;
        elide_outer_ = true;
        closing_ = "\"";
        break;
    case QS_ESCAPE:
        working_ = QS_ESCAPE;
        backslash_escapes_ = true;
        break;
    case QS_LOCALE:
    case QS_CLOCALE:
        working_ = style_;
        backslash_escapes_ = true;
        elide_outer_ = elide_flag;
        open_mark_ = locale_quote_char("`", style_);
        closing_ = locale_quote_char("'", style_);
        break;
    case QS_CUSTOM:
        if (!open_mark_ || !close_mark_)
            abort();
        working_ = QS_CUSTOM;
        backslash_escapes_ = true;
        elide_outer_ = elide_flag;
        closing_ = close_mark_;
        break;
    default:
        abort();
    }
    closing_length_ = strlen(closing_);
    // Returning before any store leaves stored_ at 0, which finish() relies on to notice empty
    // output.
    if (elide_outer_)
        return;
    if (working_ == QS_SHELL_ALWAYS)
        store('\'');
    else if (working_ == QS_C)
        store('"');
    else if (working_ == QS_LOCALE || working_ == QS_CLOCALE || working_ == QS_CUSTOM)
        store_text(open_mark_);
}

// Decodes the character at i; its byte count and whether it is printable.
bool quoting_pass::decode_character(size_t i, size_t* bytes, bool* printable)
{
    *printable = true;
    size_t m = 0;
    if (MB_CUR_MAX == 1) {
        unsigned char c = static_cast<unsigned char>(string_[i]);
        *bytes = 1;
        *printable = c >= 0x20 && c <= 0x7e;
        return true;
    }
    const size_t end = measured_length();
    mbstate_t state{};
    for (;;) {
        char32_t wc;
        size_t n = mbrtoc32(&wc, string_ + i + m, end - (i + m), &state);
        if (n == 0)
            break;
        // If the first bytes are invalid, m is still 0, and quote_position then handles one byte
        // by itself.
        if (n == static_cast<size_t>(-1)) {
            *printable = false;
            break;
        }
        if (n == static_cast<size_t>(-2)) {
            *printable = false;
            // A sequence cut off by the end of the text takes in the remaining bytes up to a NUL,
            // so they are handled as one unprintable unit.
            while (i + m < end && string_[i + m])
                ++m;
            break;
        }
        // This result is a further char32_t from bytes already consumed, so the position must not
        // move.
        if (n == static_cast<size_t>(-3))
            n = 0;
        // In some encodings a later byte of a character equals an ASCII character that is special
        // to the shell, so it forces the outer marks too.
        if (shell_always() && elide_outer_) {
            for (size_t j = 1; j < n; ++j)
                if (strchr("[\\^`|", string_[i + m + j]))
                    restart();
        }
        if (!iswprint(static_cast<wint_t>(wc)))
            *printable = false;
        m += n;
        if (mbsinit(&state))
            break;
    }
    *bytes = m;
    return true;
}

// Writes the output for the character at i and may advance i to its last byte; run() then steps
// past it. Cases that finish their own output return, and the rest leave the switch for the common
// store at the end.
void quoting_pass::quote_position(size_t& i)
{
    escaping_ = false;
    bool compatible = false;
    bool starts_closing = false;
    unsigned char c = static_cast<unsigned char>(string_[i]);

    if (backslash_escapes_ && !shell_always() && closing_length_) {
        // memcmp needs closing_length_ readable bytes, so a longer mark fixes the length first. A
        // single byte is readable anyway, since at_end(i) was false.
        if (closing_length_ > 1)
            measured_length();
        bool fits = length_ == quote_nul_terminated || i + closing_length_ <= length_;
        // A closing mark inside the text would end the quotes early, so a"b in QS_C must become
        // "a\"b".
        if (fits && memcmp(string_ + i, closing_, closing_length_) == 0) {
            if (elide_outer_)
                restart();
            starts_closing = true;
        }
    }

    auto escaped = [&](char letter) {
        start_escape();
        store(letter);
        all_compatible_ = false;
    };

    switch (c) {
    case '\0':
        if (backslash_escapes_) {
            start_escape();
            // An octal escape takes up to three digits, so a digit after a short \0 would be read
            // as part of it. A NUL followed by 7 is therefore written \0007.
            if (!shell_always() && !at_end(i + 1) && is_decimal_digit(string_[i + 1])) {
                store('0');
                store('0');
            }
            store('0');
            all_compatible_ = false;
            return;
        }
        if (flags_ & QF_ELIDE_NUL) {
            all_compatible_ = false;
            return;
        }
        break;
    case '?':
        if (shell_always() && elide_outer_)
            restart();
        if (working_ == QS_C && (flags_ & QF_SPLIT_TRIGRAPHS) && !at_end(i + 1) && string_[i + 1] == '?' &&
            !at_end(i + 2) && string_[i + 2] && strchr("!'()-/<=>", string_[i + 2])) {
            if (elide_outer_)
                restart();
            store_text("?\"\"?");
            i += 2;
            c = static_cast<unsigned char>(string_[i]);
        }
        break;
    case '\a':
    case '\b':
    case '\f':
    case '\v':
        if (backslash_escapes_) {
            escaped(c == '\a' ? 'a' : c == '\b' ? 'b' : c == '\f' ? 'f' : 'v');
            return;
        }
        break;
    case '\n':
    case '\r':
    case '\t':
        if (shell_always() && elide_outer_)
            restart();
        if (backslash_escapes_) {
            escaped(c == '\n' ? 'n' : c == '\r' ? 'r' : 't');
            return;
        }
        break;
    case '\\':
        if (shell_always()) {
            if (elide_outer_)
                restart();
            break;
        }
        // The backslash stays single while the marks are left out. If later input forces them, the
        // second pass starts over and doubles it.
        if (backslash_escapes_ && elide_outer_ && closing_length_)
            break;
        if (backslash_escapes_) {
            escaped('\\');
            return;
        }
        break;
    case '{':
    case '}':
        // A brace counts as special only when it is the whole text: { forces quotes, {a} does not.
        if (!(i == 0 && at_end(1)))
            break;
        compatible = true;
        if (shell_always() && elide_outer_)
            restart();
        break;
    case '#':
    case '~':
        // Special to the shell at the start of a word: #a gets quotes, a#b does not.
        if (i != 0)
            break;
        compatible = true;
        if (shell_always() && elide_outer_)
            restart();
        break;
    case ' ':
        compatible = true;
        if (shell_always() && elide_outer_)
            restart();
        break;
    case '!':
    case '"':
    case '$':
    case '&':
    case '(':
    case ')':
    case '*':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case '^':
    case '`':
    case '|':
        if (shell_always() && elide_outer_)
            restart();
        break;
    case '\'':
        compatible = true;
        apostrophe_seen_ = true;
        if (shell_always()) {
            if (elide_outer_)
                restart();
            // Closes the quotes and adds an escaped apostrophe; the common store then writes the
            // one that reopens them, as in 'it'\''s'. This also ends an open $'...' section, hence
            // the cleared flag.
            store_text("'\\'");
            dollar_run_open_ = false;
            // finish() may yet choose QS_C and discard this output, so from here the pass only
            // counts.
            if (size_ && may_measure_only_ && !measuring_only_) {
                real_size_ = size_;
                size_ = 0;
                measuring_only_ = true;
            }
        }
        break;
    case '%':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
    case ':':
    case ']':
    case '_':
        compatible = true;
        break;
    default:
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            compatible = true;
            break;
        }
        size_t bytes;
        bool printable;
        decode_character(i, &bytes, &printable);
        compatible = printable;
        if (bytes > 1 || (backslash_escapes_ && !printable)) {
            const size_t last = i + (bytes ? bytes : 1) - 1;
            for (;;) {
                if (backslash_escapes_ && !printable) {
                    start_escape();
                    // Stores two octal digits and leaves the third in c for the next store: 0xE9
                    // is octal 351, so 3 and 5 go out and c becomes '1'.
                    store(static_cast<char>('0' + (c >> 6)));
                    store(static_cast<char>('0' + ((c >> 3) & 7)));
                    c = static_cast<unsigned char>('0' + (c & 7));
                } else if (starts_closing) {
                    store('\\');
                    starts_closing = false;
                }
                if (i >= last)
                    break;
                close_dollar_run();
                store(static_cast<char>(c));
                c = static_cast<unsigned char>(string_[++i]);
            }
            close_dollar_run();
            store(static_cast<char>(c));
            if (!compatible)
                all_compatible_ = false;
            return;
        }
        break;
    }

    // With the outer marks left out, start_escape restarts instead of writing a backslash. The
    // second pass gets a null set, so the character ends up inside the marks without an escape.
    bool needs_escape = ((backslash_escapes_ && !shell_always()) || elide_outer_) && in_set(extra_, c);
    if (needs_escape || starts_closing)
        start_escape();
    close_dollar_run();
    store(static_cast<char>(c));
    if (!compatible)
        all_compatible_ = false;
}

size_t quoting_pass::finish()
{
    // An empty text would vanish from a shell command line, so it is forced to ''.
    if (stored_ == 0 && shell_always() && elide_outer_)
        restart();
    if (shell_always() && !elide_outer_ && apostrophe_seen_) {
        size_t size = measuring_only_ ? real_size_ : size_;
        // When each character allows it, double quotes replace the broken-up form: it's becomes
        // "it's" instead of 'it'\''s'.
        if (all_compatible_)
            return quote_buffer_styled(buffer_, size, string_, length_, QS_C, flags_, extra_, open_mark_, close_mark_);
        if (measuring_only_) {
            quoting_pass again(buffer_, size, string_, length_, style_, flags_, extra_, open_mark_, close_mark_);
            // Without this the new pass would stop writing at the apostrophe again.
            again.may_measure_only_ = false;
            return again.run();
        }
    }
    if (!elide_outer_)
        store_text(closing_);
    // The NUL is not part of the returned length and is dropped when there is no room, so a
    // complete result needs a size of at least that length plus one.
    if (stored_ < size_)
        buffer_[stored_] = '\0';
    return stored_;
}

size_t quoting_pass::run()
{
    set_up();
    for (size_t i = 0; !at_end(i); ++i)
        quote_position(i);
    return finish();
}

}  // namespace

const char* const quote_style_names[] = {
    "literal", "shell",  "shell-always", "shell-escape", "shell-escape-always", "c", "c-maybe",
    "escape",  "locale", "clocale",      nullptr,
};

size_t quote_buffer_styled(char* buffer, size_t size, const char* string, size_t length, quote_style style, int flags,
                           const unsigned* extra_chars, const char* open_mark, const char* close_mark)
{
    quoting_pass pass(buffer, size, string, length, style, flags, extra_chars, open_mark, close_mark);
    try {
        return pass.run();
    } catch (const restart_request&) {
        quote_style forced = pass.working_style();
        // working_ no longer tells plain from escaping shell styles, so backslash_escapes_
        // restores the difference.
        if (forced == QS_SHELL_ALWAYS && pass.backslash_escapes())
            forced = QS_SHELL_ESCAPE_ALWAYS;
        // This run is outside the try. It can't restart, because the forced styles elide marks
        // only through the flag cleared here.
        quoting_pass again(buffer, size, string, length, forced, flags & ~QF_ELIDE_OUTER, nullptr, open_mark,
                           close_mark);
        return again.run();
    }
}
