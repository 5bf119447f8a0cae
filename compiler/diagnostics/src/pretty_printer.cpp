// The pretty-printer's text building: prefixes, wrapping, quoting of
// non-printable bytes, flushing to the stream and the special writers.

#include "diagnostics/pretty_printer.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "containers/block_pool.h"
#include "diagnostics/color.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/localization.h"
#include "pp_output.h"
#include "support/alloc_or_exit.h"

namespace {

// Builds text in an obstack, adding prefixes, wrapping lines and escaping bytes, then writes it to
// a stdio stream. Strings enter through pp_put_string, which takes the wrapping or the plain path
// depending on the line cutoff; both end in append_bytes or pp_put_char, which advance line_length
// with the buffer. That counter drives two decisions: zero means a prefix is due, and its distance
// from maximum_length tells when to break. Text is appended to output->current, but reading,
// clearing and writing to the stream work on formatted_text. The stream writers terminate the
// buffer, write it out and clear it.
bool wrapping(const pp_context* pp) { return pp->wrapping.line_cutoff > 0; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_white_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Counts bytes, not display columns, and restarts after a newline: "ab\ncde" leaves line_length at
// 3. Text added to the obstack without this count would misplace later prefixes and breaks.
void append_bytes(pp_context* pp, const char* start, const char* end)
{
    pp_output* out = pp->output;
    obstack_append(out->current, start, size_t(end - start));
    for (const char* p = start; p != end; ++p)
        out->line_length = *p == '\n' ? 0 : out->line_length + 1;
}

void set_real_maximum_length(pp_context* pp)
{
    const int cutoff = pp->wrapping.line_cutoff;
    if (cutoff <= 0 || pp->wrapping.rule != PREFIX_EVERY_LINE) {
        pp->maximum_length = cutoff;
        return;
    }
    const int prefix_length = pp->prefix ? int(std::strlen(pp->prefix)) : 0;
    // A cutoff of 72 with a 50-byte prefix would leave 22 bytes per line, fewer than 32, so the
    // limit becomes 104. A 20-byte prefix leaves 52 and the limit stays 72, prefix included,
    // because line_length counts the prefix too.
    pp->maximum_length = cutoff - prefix_length < 32 ? cutoff + 32 : cutoff;
}

void put_with_wrapping(pp_context* pp, const char* start, const char* end)
{
    if (wrapping(pp))
        pp_wrap_put_text(pp, start, end);
    else
        pp_put_text(pp, start, end);
}

pp_output* new_output()
{
    // The zeroed memory already gives line_length and the pointers their starting values, so only
    // the other fields are set below.
    auto* out = static_cast<pp_output*>(calloc_or_exit(1, sizeof(pp_output)));
    pp_obstack_init(&out->formatted_text);
    pp_obstack_init(&out->chunk_store);
    out->current = &out->formatted_text;
    out->stream = stderr;
    out->flush = true;
    return out;
}

}  // namespace

format_post_hook::~format_post_hook() = default;

// The limit can equal the cutoff here without set_real_maximum_length, as PREFIX_ONCE makes no
// allowance for a prefix.
pp_context::pp_context(int line_cutoff)
    : output(new_output()), prefix(nullptr), padding(0), maximum_length(line_cutoff),
      indentation(0), wrapping{PREFIX_ONCE, line_cutoff}, format_decoder(nullptr), post_hook(nullptr),
      emitted_prefix(false), need_newline(false), translate_identifiers(true), show_color(false),
      url_format(URL_FORMAT_NONE)
{
}

pp_context::~pp_context()
{
    delete post_hook;
    // Both obstacks live inside output, so they are released before it is freed.
    obstack_release_to(&output->formatted_text, nullptr);
    obstack_release_to(&output->chunk_store, nullptr);
    std::free(output);
    std::free(prefix);
}

pp_context* pp_context::clone() const
{
    // The copy has its own empty buffers, writes to stderr and has flushing on, whatever the
    // source uses. Prefix and indentation aren't carried over. The post hook is cloned because
    // each context deletes its own.
    auto* copy = new pp_context(maximum_length);
    copy->padding = padding;
    copy->wrapping = wrapping;
    // The effective limit becomes the copy's cutoff: a source widened from 72 to 104 for a long
    // prefix yields a copy that wraps at 104.
    copy->wrapping.line_cutoff = maximum_length;
    copy->maximum_length = maximum_length;
    copy->format_decoder = format_decoder;
    copy->need_newline = need_newline;
    copy->translate_identifiers = translate_identifiers;
    copy->show_color = show_color;
    copy->url_format = url_format;
    if (post_hook)
        copy->post_hook = post_hook->clone();
    return copy;
}

pp_context* pp_context_clone(const pp_context* printer) { return printer->clone(); }

FILE* pp_stream(const pp_context* printer) { return printer->output->stream; }

void pp_set_stream(pp_context* printer, FILE* stream) { printer->output->stream = stream; }

void pp_set_flush(pp_context* printer, bool flush) { printer->output->flush = flush; }

int pp_line_length(const pp_context* printer) { return printer->output->line_length; }

void pp_set_wrap_width(pp_context* printer, int width)
{
    printer->wrapping.line_cutoff = width;
    set_real_maximum_length(printer);
}

// Takes ownership of prefix, which must be null or come from malloc, and must not be the pointer
// already held, since that one is freed first. Clearing emitted_prefix makes the new prefix appear
// on the next line.
void pp_replace_prefix(pp_context* printer, char* prefix)
{
    std::free(printer->prefix);
    printer->prefix = prefix;
    set_real_maximum_length(printer);
    printer->indentation = 0;
    printer->emitted_prefix = false;
}

// The caller now owns the string and must free it or hand it to pp_replace_prefix.
char* pp_release_prefix(pp_context* printer)
{
    char* prefix = printer->prefix;
    printer->prefix = nullptr;
    return prefix;
}

void pp_free_prefix(pp_context* printer)
{
    std::free(printer->prefix);
    printer->prefix = nullptr;
}

void pp_write_prefix(pp_context* printer)
{
    if (!printer->prefix || printer->wrapping.rule == PREFIX_NEVER)
        return;
    if (printer->wrapping.rule == PREFIX_ONCE) {
        if (printer->emitted_prefix) {
            // Later lines get indentation in place of the prefix.
            pp_put_indent(printer);
            return;
        }
        // Added once per message, since emitted_prefix sends later calls into the branch above; a
        // flush resets both fields.
        printer->indentation += 3;
    }
    // Goes straight to append_bytes because pp_put_text would call back into this function while
    // line_length is still zero.
    append_bytes(printer, printer->prefix, printer->prefix + std::strlen(printer->prefix));
    printer->emitted_prefix = true;
}

void pp_put_char(pp_context* printer, int c)
{
    pp_output* out = printer->output;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. Breaking before one would split the
    // character, so they are appended even past the limit.
    if (wrapping(printer) && (c & 0xC0) != 0x80 && pp_room_on_line(printer) <= 0) {
        obstack_append_byte(out->current, '\n');
        out->line_length = 0;
        printer->need_newline = false;
        // The line break takes the place of the white space that no longer fitted.
        if (is_white_space(c))
            return;
    }
    obstack_append_byte(out->current, char(c));
    out->line_length++;
}

void pp_put_text(pp_context* printer, const char* start, const char* end)
{
    // An empty range at the start of a line still writes the prefix.
    if (printer->output->line_length == 0) {
        pp_write_prefix(printer);
        if (wrapping(printer))
            while (start != end && *start == ' ')
                ++start;
    }
    append_bytes(printer, start, end);
}

void pp_wrap_put_text(pp_context* printer, const char* start, const char* end)
{
    while (start != end) {
        const char* p = start;
        while (p != end && !is_blank(*p) && *p != '\n')
            ++p;
        // With a limit of 10 and 7 bytes on the line the room is 3, and a 3-byte word already
        // moves down because the test is >=. A word longer than a line is not split.
        if (wrapping(printer) && p - start >= pp_room_on_line(printer))
            pp_put_newline(printer);
        pp_put_text(printer, start, p);
        if (p != end && is_blank(*p)) {
            // A tab also becomes one space, and on a full line pp_put_char turns it into a line
            // break.
            pp_put_char(printer, ' ');
            ++p;
        } else if (p != end && *p == '\n') {
            pp_put_newline(printer);
            ++p;
        }
        start = p;
    }
}

void pp_put_string(pp_context* printer, const char* text)
{
    put_with_wrapping(printer, text, text + std::strlen(text));
}

// A negative length means text is null-terminated. run marks the start of the text not yet
// written, so printable stretches go out in one piece: byte 0x01 between a and b gives a, then
// \x01 spelled out, then b.
void pp_put_quoted_text(pp_context* printer, const char* text, ptrdiff_t length)
{
    const size_t n = length < 0 ? std::strlen(text) : size_t(length);
    const char* run = text;
    const char* end = text + n;
    const char* p = text;
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7f) {
            ++p;
            continue;
        }
        // Valid multi-byte characters stay in the run. In a malformed sequence just the current
        // byte is escaped, and scanning resumes at the one after it.
        if (c & 0x80) {
            unsigned value;
            int decoded = decode_utf8_char(reinterpret_cast<const unsigned char*>(p), size_t(end - p), &value);
            if (decoded > 0) {
                p += decoded;
                continue;
            }
        }
        put_with_wrapping(printer, run, p);
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        pp_put_string(printer, escaped);
        run = ++p;
    }
    put_with_wrapping(printer, run, end);
}

void pp_put_newline(pp_context* printer)
{
    obstack_append_byte(printer->output->current, '\n');
    printer->output->line_length = 0;
    printer->need_newline = false;
}

void pp_put_indent(pp_context* printer)
{
    for (int i = 0; i < printer->indentation; i++)
        pp_put_char(printer, ' ');
}

// n is a change to the current indentation, not a new value, and it stays in force for later
// lines.
void pp_newline_with_indent(pp_context* printer, int n)
{
    printer->indentation += n;
    pp_put_newline(printer);
    pp_put_indent(printer);
    printer->need_newline = false;
}

void pp_put_separator(pp_context* printer, int c)
{
    pp_put_char(printer, c);
    pp_put_char(printer, ' ');
}

// padding is a one-time request: it is cleared once the space is written.
void pp_maybe_put_space(pp_context* printer)
{
    if (printer->padding == 0)
        return;
    pp_put_char(printer, ' ');
    printer->padding = 0;
}

void pp_flush_always(pp_context* printer)
{
    printer->emitted_prefix = false;
    printer->indentation = 0;
    pp_write_buffer_to_stream(printer);
    std::fflush(printer->output->stream);
}

void pp_flush_output(pp_context* printer)
{
    // This state is reset even when flushing is off and the text stays buffered, so the next line
    // starts as a new message.
    printer->emitted_prefix = false;
    printer->indentation = 0;
    if (!printer->output->flush)
        return;
    pp_write_buffer_to_stream(printer);
    std::fflush(printer->output->stream);
}

void pp_newline_flush(pp_context* printer)
{
    pp_put_newline(printer);
    pp_flush_output(printer);
    printer->need_newline = false;
}

// The terminator becomes part of the buffered text. Clear the buffer before adding more, or the
// new text lands behind the null byte and fputs never reaches it.
const char* pp_buffered_text(pp_context* printer)
{
    obstack* text = &printer->output->formatted_text;
    obstack_append_byte(text, '\0');
    return obstack_object_base(text);
}

void pp_clear_buffer(pp_context* printer)
{
    obstack* text = &printer->output->formatted_text;
    obstack_release(text, obstack_object_base(text));
    printer->output->line_length = 0;
}

const char* pp_last_char_position(pp_context* printer)
{
    obstack* text = &printer->output->formatted_text;
    if (obstack_object_length(text) == 0)
        return nullptr;
    // Points into the buffer, which later appends may move, so the pointer must not be kept.
    return text->next_free - 1;
}

// Can be zero or negative once unbreakable text has run past the limit.
int pp_room_on_line(const pp_context* printer) { return printer->maximum_length - printer->output->line_length; }

void pp_write_buffer_to_stream(pp_context* printer)
{
    std::fputs(pp_buffered_text(printer), printer->output->stream);
    pp_clear_buffer(printer);
}

void pp_write_text_as_dot_label_to_stream(pp_context* printer, bool for_record)
{
    const char* text = pp_buffered_text(printer);
    FILE* stream = printer->output->stream;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '\n':
            // In DOT, \l ends a left-justified line; the backslash and real newline after it
            // continue the quoted string on the next line of output.
            std::fputs("\\l\\\n", stream);
            break;
        case '"':
            std::fputs("\\\"", stream);
            break;
        case '\\':
            if (p[1] == '\0')
                internal_check_failed(__FILE__, __LINE__, __func__);
            std::fputs("\\\\", stream);
            break;
        case '|':
        case '{':
        case '}':
        case '<':
        case '>':
        case ' ':
            // These characters are field syntax in the label of a record node and need a backslash
            // just there.
            if (for_record)
                std::fputc('\\', stream);
            std::fputc(*p, stream);
            break;
        default:
            std::fputc(*p, stream);
            break;
        }
    }
    pp_clear_buffer(printer);
}

void pp_write_html_escaped_to_stream(pp_context* printer)
{
    const char* text = pp_buffered_text(printer);
    FILE* stream = printer->output->stream;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '"':
            std::fputs("&quot;", stream);
            break;
        case '&':
            std::fputs("&amp;", stream);
            break;
        case '<':
            std::fputs("&lt;", stream);
            break;
        case '>':
            std::fputs("&gt;", stream);
            break;
        default:
            std::fputc(*p, stream);
            break;
        }
    }
    pp_clear_buffer(printer);
}

void pp_open_quote(pp_context* printer, bool show_color)
{
    pp_put_string(printer, quote_open_text);
    pp_put_string(printer, color_start(show_color, "quote"));
}

void pp_close_quote(pp_context* printer, bool show_color)
{
    pp_put_string(printer, color_end_sequence(show_color));
    pp_put_string(printer, quote_close_text);
}

// Opens an OSC 8 terminal hyperlink; text written from here until pp_finish_url is the link.
// url_format must not change in between, as it selects the terminator of both sequences.
void pp_begin_url(pp_context* printer, const char* url)
{
    switch (printer->url_format) {
    case URL_FORMAT_NONE:
        return;
    case URL_FORMAT_ST:
        pp_put_string(printer, "\33]8;;");
        pp_put_string(printer, url);
        pp_put_string(printer, "\33\\");
        return;
    case URL_FORMAT_BEL:
        pp_put_string(printer, "\33]8;;");
        pp_put_string(printer, url);
        pp_put_string(printer, "\a");
        return;
    }
    internal_check_failed(__FILE__, __LINE__, "pp_begin_url");
}

const char* get_end_url_string(const pp_context* printer)
{
    switch (printer->url_format) {
    case URL_FORMAT_NONE:
        return "";
    case URL_FORMAT_ST:
        // The same sequence with an empty address closes the link.
        return "\33]8;;\33\\";
    case URL_FORMAT_BEL:
        return "\33]8;;\a";
    }
    internal_check_failed(__FILE__, __LINE__, "get_end_url_string");
}

void pp_finish_url(pp_context* printer)
{
    if (printer->url_format == URL_FORMAT_NONE)
        return;
    pp_put_string(printer, get_end_url_string(printer));
}

namespace {

// A zero c1 prints the plain number: (4, 0) gives 4, while (4, 8) gives [4,8].
void put_poly(pp_context* printer, long c0, long c1)
{
    char* buffer = printer->output->digit_buffer;
    if (c1 == 0) {
        std::snprintf(buffer, sizeof printer->output->digit_buffer, "%ld", c0);
        pp_put_string(printer, buffer);
        return;
    }
    std::snprintf(buffer, sizeof printer->output->digit_buffer, "[%ld,%ld]", c0, c1);
    pp_put_string(printer, buffer);
}

}  // namespace

void pp_put_poly_integer(pp_context* printer, uint16_t c0, uint16_t c1) { put_poly(printer, long(c0), long(c1)); }

void pp_put_poly_integer(pp_context* printer, uint64_t c0, uint64_t c1) { put_poly(printer, long(c0), long(c1)); }

void pp_put_poly_integer(pp_context* printer, int64_t c0, int64_t c1) { put_poly(printer, long(c0), long(c1)); }

// Returns the number of bytes used, or 0 for a malformed sequence, with *value then set to ~0u. n
// must be at least 1.
int decode_utf8_char(const unsigned char* p, size_t n, unsigned* value)
{
    if (n == 0)
        internal_check_failed(__FILE__, __LINE__, "decode_utf8_char");
    const unsigned char first = p[0];
    if (first < 0x80) {
        *value = first;
        return 1;
    }
    size_t length = 0;
    // The leading one bits give the length: 0xE2 is 11100010, so 3. The cast drops bits shifted
    // out at the top, which lets the loop end.
    for (unsigned char bits = first; bits & 0x80; bits = static_cast<unsigned char>(bits << 1))
        length++;
    *value = ~0u;
    // Length 1 is a stray continuation byte, 0xFE and 0xFF give 7 and 8, and length > n is a
    // character cut off by the end of the input.
    if (length < 2 || length > 6 || length > n)
        return 0;
    // For E2 82 AC the mask is 0x0F, so result goes from 2 to 0x82 to 0x20AC.
    unsigned result = first & ((1u << (7 - length)) - 1);
    for (size_t i = 1; i < length; i++) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        result = (result << 6) | (p[i] & 0x3F);
    }
    static const unsigned overlong_limit[] = {0, 0, 0x7F, 0x7FF, 0xFFFF, 0x1FFFFF, 0x3FFFFFF};
    // Refuses encodings longer than needed: C0 AF gives 0x2F, which fits in one byte.
    if (result <= overlong_limit[length])
        return 0;
    // Surrogates belong to UTF-16 and are not characters.
    if (result >= 0xD800 && result <= 0xDFFF)
        return 0;
    *value = result;
    return int(length);
}

void pp_obstack_init(obstack* stack)
{
    obstack_init_sized(stack, fixed_block_size, 0, fixed_block_alloc, fixed_block_free);
}
