// Locale set-up, the message catalogue, the locale's quotes, display widths
// of translated texts and identifiers printable in the locale.

#include "diagnostics/localization.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <langinfo.h>
#include <libintl.h>
#include <strings.h>

#include "diagnostics/pretty_printer.h"
#include "support/alloc_or_exit.h"

// Sets up the process locale and gettext, and turns messages and identifiers into text the
// terminal's character set can show. init_localization fills the quote and charset globals, which
// identifier_to_locale_text later reads to choose between returning, converting or escaping a
// name. Until it has run, quotes are plain apostrophes and the charset is unknown, so non-ASCII
// identifiers come out escaped.
const char* quote_open_text = "'";
const char* quote_close_text = "'";
const char* locale_charset_name = nullptr;
bool locale_is_utf8 = false;
// Allocator for the identifier texts built here. Replace it together with
// identifier_to_locale_free, because converted() releases its rejected buffers through that one.
void* (*identifier_to_locale_alloc)(size_t) = malloc_or_exit;
void (*identifier_to_locale_free)(void*) = std::free;

namespace {

const char CATALOGUE[] = "tov";
const char LOCALE_DIRECTORY[] = "/usr/share/locale";

char* allocate_text(size_t size) { return static_cast<char*>(identifier_to_locale_alloc(size)); }

// Every byte outside printable ASCII as a backslash and three octal digits.
const char* octal_escaped(const char* identifier, size_t n)
{
    // The worst case is four characters for every byte, plus the terminator. The bytes 61 01
    // become a\001, five characters of the nine reserved.
    char* result = allocate_text(4 * n + 1);
    char* out = result;
    for (size_t i = 0; i < n; i++) {
        const unsigned char c = static_cast<unsigned char>(identifier[i]);
        if (c >= 0x20 && c <= 0x7e)
            *out++ = char(c);
        else
            out += std::sprintf(out, "\\%03o", c);
    }
    *out = '\0';
    return result;
}

// Every non-ASCII character as \UXXXXXXXX of its code point.
const char* ucn_escaped(const char* identifier, size_t n)
{
    // An escape takes ten characters and uses up at least one input byte, so 10 * n is enough. A
    // two-byte é becomes \U000000e9, ten of its twenty.
    char* result = allocate_text(10 * n + 1);
    char* out = result;
    const auto* p = reinterpret_cast<const unsigned char*>(identifier);
    const auto* end = p + n;
    while (p < end) {
        unsigned value;
        int length = decode_utf8_char(p, size_t(end - p), &value);
        if (length <= 0)
            length = 1;
        if (value < 0x80)
            *out++ = char(value);
        else
            out += std::sprintf(out, "\\U%08x", value);
        p += length;
    }
    *out = '\0';
    return result;
}

// The identifier converted with iconv, or null when that is not possible.
const char* converted(const char* identifier, size_t n)
{
    iconv_t cd = iconv_open(locale_charset_name, "UTF-8");
    if (cd == (iconv_t)-1)
        return nullptr;
    size_t size = 4 * n + 1;
    for (;;) {
        char* buffer = allocate_text(size);
        char* in = const_cast<char*>(identifier);
        size_t in_left = n;
        char* out = buffer;
        size_t out_left = size - 1;
        // Puts the descriptor back in its initial state, since a try that ended with E2BIG may
        // have left it partway through a conversion.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t status = iconv(cd, &in, &in_left, &out, &out_left);
        if (status == (size_t)-1 && errno == E2BIG) {
            identifier_to_locale_free(buffer);
            size *= 2;
            continue;
        }
        // A positive status counts characters iconv replaced irreversibly. Those results are
        // rejected too, so that the caller falls back to escapes that keep the code points.
        const bool complete = status == 0 && in_left == 0;
        // For charsets with shift states, this call writes the sequence that returns the output to
        // its initial state.
        size_t reset = complete ? iconv(cd, nullptr, nullptr, &out, &out_left) : 0;
        if (!complete || reset == (size_t)-1) {
            identifier_to_locale_free(buffer);
            iconv_close(cd);
            return nullptr;
        }
        *out = '\0';
        iconv_close(cd);
        return buffer;
    }
}

}  // namespace

void init_localization()
{
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(CATALOGUE, LOCALE_DIRECTORY);
    textdomain(CATALOGUE);

    // Has to follow the locale and text domain calls above, which decide the catalogue that is
    // searched.
    quote_open_text = diagnostic_translate("`");
    quote_close_text = diagnostic_translate("'");

    // The name depends on the LC_CTYPE set above. The string belongs to the C library and must not
    // be freed; a later setlocale may change it.
    locale_charset_name = nl_langinfo(CODESET);
    locale_is_utf8 = locale_charset_name &&
                     (strcasecmp(locale_charset_name, "utf-8") == 0 || strcasecmp(locale_charset_name, "utf8") == 0);

    // Both quotes unchanged means the catalogue offers none, so defaults are chosen by charset. If
    // either one was translated, the pair stays as it is.
    if (std::strcmp(quote_open_text, "`") == 0 && std::strcmp(quote_close_text, "'") == 0) {
        quote_open_text = "'";
        if (locale_is_utf8) {
            quote_open_text = "\xe2\x80\x98";
            quote_close_text = "\xe2\x80\x99";
        }
    }
}

const char* diagnostic_translate(const char* message_id)
{
    // gettext answers an empty message id with the catalogue's header entry, so empty text must
    // not reach it.
    if (!message_id || *message_id == '\0')
        return message_id;
    return dgettext(CATALOGUE, message_id);
}

const char* diagnostic_translate_plural(const char* singular, const char* plural, unsigned long count)
{
    return dngettext(CATALOGUE, singular, plural, count);
}

// Counts terminal columns in the current LC_CTYPE. In a UTF-8 locale é is two bytes but one
// column, while a CJK character is usually three bytes and two columns. Text that can't be decoded
// counts its bytes, and text with unprintable characters counts its characters.
int message_display_width(const char* text)
{
    const size_t count = std::mbstowcs(nullptr, text, 0);
    if (count == (size_t)-1)
        return int(std::strlen(text));
    auto* wide = static_cast<wchar_t*>(malloc_or_exit((count + 1) * sizeof(wchar_t)));
    std::mbstowcs(wide, text, count + 1);
    int width = wcswidth(wide, count);
    std::free(wide);
    return width < 0 ? int(count) : width;
}

// Returns a string of blanks as wide as the text, for aligning continuation lines beneath it. The
// caller frees it with free.
char* spaces_for_message(const char* text)
{
    const int width = message_display_width(text);
    char* spaces = static_cast<char*>(malloc_or_exit(size_t(width) + 1));
    std::memset(spaces, ' ', size_t(width));
    spaces[width] = '\0';
    return spaces;
}

// The result is either the argument itself or a new text from identifier_to_locale_alloc, so
// compare the pointers before freeing it.
const char* identifier_to_locale_text(const char* identifier)
{
    const size_t n = std::strlen(identifier);
    const auto* p = reinterpret_cast<const unsigned char*>(identifier);
    bool all_ascii = true;
    for (size_t i = 0; i < n;) {
        unsigned value;
        int length = decode_utf8_char(p + i, n - i, &value);
        // One malformed sequence or control character sends the whole identifier to octal,
        // including its well-formed characters. The later steps therefore see only text that
        // decodes.
        if (length <= 0 || value < 0x20 || (value >= 0x7f && value <= 0x9f))
            return octal_escaped(identifier, n);
        if (value >= 0x80)
            all_ascii = false;
        i += size_t(length);
    }
    if (all_ascii || locale_is_utf8)
        return identifier;
    if (locale_charset_name && *locale_charset_name) {
        if (const char* result = converted(identifier, n))
            return result;
    }
    return ucn_escaped(identifier, n);
}
