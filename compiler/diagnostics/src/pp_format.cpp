// Message formatting: splitting a format into literal and directive chunks,
// then converting each directive's argument in argument order.

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "diagnostics/annotated_location.h"
#include "diagnostics/color.h"
#include "diagnostics/diagnostic_path.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/localization.h"
#include "diagnostics/pretty_printer.h"
#include "pp_output.h"
#include "support/alloc_or_exit.h"

namespace {

// Formats messages in two stages. pp_format has chunk_splitter cut the format into literal and
// directive chunks and note which chunk each argument belongs to; then it converts the directives
// in argument order, since a va_list can only be read forwards, and puts each text in place of its
// directive. pp_output_formatted_text later prints the chunks in text order and releases them.
// Chunk records form a stack in the output's chunk store, so each pp_format needs its matching
// output call. A malformed format ends in an internal error.
constexpr unsigned MAX_ARGUMENTS = 30;

[[noreturn]] void format_failure(int line) { internal_check_failed(__FILE__, line, "pp_format"); }

// A macro, so that __LINE__ names the failed check.
#define FORMAT_CHECK(condition)                                                                                        \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            format_failure(__LINE__);                                                                                  \
    } while (0)

// Must agree with the letters read_modifiers accepts, as the splitter uses it to find the end of a
// directive.
bool is_modifier(char c) { return c == 'q' || c == 'w' || c == 'l' || c == '+' || c == '#'; }

// Splits the format in one pass, growing one chunk at a time in the store. Literals and directives
// alternate, with an empty literal where two directives meet: "x=%d!" gives "x=", "d" and "!", and
// "%d" gives "" and "d". A directive chunk drops the percent sign and the argument number.
struct chunk_splitter {
    pp_context* printer;
    obstack* store;
    chunk_record* record;
    unsigned chunk_count = 0;
    // For each argument index, the chunk slot of its directive.
    const char** bound[MAX_ARGUMENTS] = {};
    unsigned next_unnumbered = 0;
    // Numbered and unnumbered directives cannot be mixed in one format; these two flags detect it.
    bool any_numbered = false;
    bool any_unnumbered = false;

    void append(const char* text) { obstack_append(store, text, std::strlen(text)); }

    void end_chunk()
    {
        FORMAT_CHECK(chunk_count < chunk_record::MAX_CHUNKS);
        obstack_append_byte(store, '\0');
        // Closing fixes the chunk's address and lets the next append start a new object.
        record->chunks[chunk_count++] = static_cast<const char*>(obstack_close_object(store));
    }

    // Must be called before the directive's end_chunk, while chunk_count is still the slot that
    // the directive will get. An argument can be used only once.
    void bind(unsigned index)
    {
        FORMAT_CHECK(index < MAX_ARGUMENTS);
        FORMAT_CHECK(bound[index] == nullptr);
        bound[index] = &record->chunks[chunk_count];
    }

    // Reads an optional "N$" argument number; returns the 0-based index to use.
    unsigned argument_index(const char*& p)
    {
        if (!std::isdigit(static_cast<unsigned char>(*p))) {
            FORMAT_CHECK(!any_numbered);
            any_unnumbered = true;
            return next_unnumbered++;
        }
        unsigned long number = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            number = number * 10 + unsigned(*p - '0');
            // Checked at each digit, so a long number fails before it can overflow.
            FORMAT_CHECK(number <= MAX_ARGUMENTS);
            ++p;
        }
        FORMAT_CHECK(*p == '$');
        ++p;
        FORMAT_CHECK(!any_unnumbered && number >= 1);
        any_numbered = true;
        // Numbers in the format count from 1: "2$" gives index 1.
        return unsigned(number - 1);
    }

    // The text after '.': digits and 's', or '*' and 's'. The '*' binds the
    // precision argument, which comes just before the string, to the same chunk.
    void copy_precision_form(const char*& p, unsigned directive_index)
    {
        if (*p == '*') {
            obstack_append_byte(store, *p++);
            if (any_numbered) {
                unsigned long number = 0;
                FORMAT_CHECK(std::isdigit(static_cast<unsigned char>(*p)));
                while (std::isdigit(static_cast<unsigned char>(*p))) {
                    number = number * 10 + unsigned(*p++ - '0');
                    FORMAT_CHECK(number <= MAX_ARGUMENTS);
                }
                FORMAT_CHECK(*p == '$');
                ++p;
                // The precision must be the argument directly before the string. In "%2$.*1$s" the
                // string has index 1 and the precision number 1, so index 0 is bound to the same
                // chunk.
                FORMAT_CHECK(number >= 1 && number == directive_index);
                bind(unsigned(number - 1));
            } else {
                // The caller has already bound the first index, so "%.*s" takes two in a row, 0
                // and 1, both for this chunk.
                bind(next_unnumbered++);
            }
        } else {
            FORMAT_CHECK(std::isdigit(static_cast<unsigned char>(*p)));
            while (std::isdigit(static_cast<unsigned char>(*p)))
                obstack_append_byte(store, *p++);
        }
        FORMAT_CHECK(*p == 's');
        obstack_append_byte(store, *p++);
    }

    // Sequences that use up no argument are expanded straight into the current literal; anything
    // else becomes a chunk of its own.
    void split(const char* format, int saved_errno)
    {
        const bool color = printer->show_color;
        for (const char* p = format; *p;) {
            if (*p != '%') {
                obstack_append_byte(store, *p++);
                continue;
            }
            ++p;
            FORMAT_CHECK(*p != '\0');
            switch (*p) {
            case '%':
                obstack_append_byte(store, '%');
                ++p;
                continue;
            case '<':
                append(quote_open_text);
                append(color_start(color, "quote"));
                ++p;
                continue;
            case '>':
                append(color_end_sequence(color));
                append(quote_close_text);
                ++p;
                continue;
            case '\'':
                append(quote_close_text);
                ++p;
                continue;
            case '}':
                append(get_end_url_string(printer));
                ++p;
                continue;
            case 'R':
                append(color_end_sequence(color));
                ++p;
                continue;
            case 'm':
                // Uses the errno value saved by the caller, as later calls may have changed the
                // current one.
                append(errno_text(saved_errno));
                ++p;
                continue;
            default:
                break;
            }

            // Closes the literal before the directive even when it is empty, which keeps the
            // alternation.
            end_chunk();
            unsigned index = argument_index(p);
            FORMAT_CHECK(*p != '\0');
            bind(index);
            if (*p == '.') {
                obstack_append_byte(store, *p++);
                copy_precision_form(p, index);
            } else {
                char previous;
                // Copies the modifiers and exactly one conversion character after them: from "%qs:
                // " it takes "qs" and leaves ": " for the next literal.
                do {
                    FORMAT_CHECK(*p != '\0');
                    previous = *p;
                    obstack_append_byte(store, *p++);
                } while (is_modifier(previous));
            }
            end_chunk();
        }
        // A format ending in a directive has no trailing literal chunk.
        if (chunk_count == 0 || obstack_object_length(store) > 0)
            end_chunk();
        // Ends the list for the loop in pp_output_formatted_text.
        record->chunks[chunk_count] = nullptr;
    }
};

// A parsed directive chunk; rest points at the conversion character itself, which lets the '.'
// form and the format decoder read on from there.
struct directive_modifiers {
    bool quote = false;
    bool wide = false;
    bool plus = false;
    bool hash = false;
    int long_count = 0;
    char conversion = 0;
    const char* rest = nullptr;  // text after the modifiers
};

// Accepts modifiers in any order, but each only once, except 'l', which may come twice. The
// continue statements go on with the loop; the first other character leaves it.
directive_modifiers read_modifiers(const char* spec)
{
    directive_modifiers m;
    const char* p = spec;
    for (;; ++p) {
        switch (*p) {
        case 'q':
            FORMAT_CHECK(!m.quote);
            m.quote = true;
            continue;
        case 'w':
            FORMAT_CHECK(!m.wide);
            m.wide = true;
            continue;
        case '+':
            FORMAT_CHECK(!m.plus);
            m.plus = true;
            continue;
        case '#':
            FORMAT_CHECK(!m.hash);
            m.hash = true;
            continue;
        case 'l':
            FORMAT_CHECK(m.long_count < 2);
            m.long_count++;
            continue;
        default:
            break;
        }
        break;
    }
    // Both set the argument's width, so they exclude each other.
    FORMAT_CHECK(!(m.wide && m.long_count > 0));
    m.conversion = *p;
    m.rest = p;
    return m;
}

void put_number(pp_context* printer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void put_number(pp_context* printer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // All numbers share this one buffer, so its text is passed on at once and is cut off if it is
    // too long.
    std::vsnprintf(printer->output->digit_buffer, sizeof printer->output->digit_buffer, format, args);
    va_end(args);
    pp_put_string(printer, printer->output->digit_buffer);
}

// The modifiers choose the type given to va_arg, which must match what the caller passed, or this
// and all later arguments are misread.
void convert_integer(pp_context* printer, va_list* args, const directive_modifiers& m)
{
    const char c = m.conversion == 'i' ? 'd' : m.conversion;
    if (c == 'd') {
        if (m.wide)
            put_number(printer, "%ld", long(va_arg(*args, int64_t)));
        else if (m.long_count == 0)
            put_number(printer, "%d", va_arg(*args, int));
        else if (m.long_count == 1)
            put_number(printer, "%ld", va_arg(*args, long));
        else
            put_number(printer, "%lld", va_arg(*args, long long));
        return;
    }
    unsigned long long value;
    if (m.wide)
        value = va_arg(*args, uint64_t);
    else if (m.long_count == 0)
        value = va_arg(*args, unsigned);
    else if (m.long_count == 1)
        value = va_arg(*args, unsigned long);
    else
        value = va_arg(*args, unsigned long long);
    if (m.wide) {
        // Wide hexadecimal carries a 0x prefix while the other widths do not: 255 prints as 0xff
        // here and as ff below.
        const char* format = c == 'o' ? "%lo" : c == 'u' ? "%lu" : "%#lx";
        put_number(printer, format, static_cast<unsigned long>(value));
        return;
    }
    const char* format = c == 'o' ? "%llo" : c == 'u' ? "%llu" : "%llx";
    put_number(printer, format, value);
}

void convert_precision_string(pp_context* printer, va_list* args, const directive_modifiers& m)
{
    // The chunk starts with '.', so this is '*' or the first digit.
    const char* p = m.rest + 1;  // after '.'
    int precision;
    if (*p == '*')
        precision = va_arg(*args, int);
    else
        precision = std::atoi(p);
    const char* text = va_arg(*args, const char*);
    // With a precision of 3, "hello" gives "hel". strnlen does not look past the limit, so such a
    // text needs no terminator; a negative precision prints the whole string.
    size_t length = precision < 0 ? std::strlen(text) : strnlen(text, size_t(precision));
    pp_put_text(printer, text, text + length);
}

// Reads two arguments, the array and its length, for one directive: {1, 2, 3} prints as "1, 2, 3",
// and a length of 0 prints nothing.
void convert_int_array(pp_context* printer, va_list* args)
{
    const int* values = va_arg(*args, const int*);
    const unsigned count = va_arg(*args, unsigned);
    for (unsigned i = 0; i < count; i++) {
        if (i > 0)
            pp_put_string(printer, ", ");
        put_number(printer, "%i", values[i]);
    }
}

void convert_event_id(pp_context* printer, va_list* args)
{
    const diagnostic_event_id* id = va_arg(*args, const diagnostic_event_id*);
    FORMAT_CHECK(id && *id != UNKNOWN_EVENT_ID);
    pp_put_string(printer, color_start(printer->show_color, "path"));
    // Ids count from 0 but are shown from 1, so id 0 prints as (1).
    put_number(printer, "(%d)", *id + 1);
    pp_put_string(printer, color_end_sequence(printer->show_color));
}

void convert_character(pp_context* printer, va_list* args, bool quoted)
{
    const int c = va_arg(*args, int);
    // Only inside quotes is an unprintable character replaced: 7 then becomes \x07. Unquoted it is
    // written as it is.
    if (!quoted || std::isprint(c)) {
        pp_put_char(printer, c);
        return;
    }
    put_number(printer, "\\x%02x", c & 0xff);
}

void convert_directive(pp_context* printer, formatted_text_args* text, const char** slot, const char* spec)
{
    va_list* args = text->args;
    directive_modifiers m = read_modifiers(spec);
    // A copy, because the format decoder gets its address and may change it; the closing quote
    // follows the final value.
    bool quote = m.quote;
    if (quote)
        pp_open_quote(printer, printer->show_color);
    switch (m.conversion) {
    case 'r':
        pp_put_string(printer, color_start(printer->show_color, va_arg(*args, const char*)));
        break;
    case 'c':
        convert_character(printer, args, quote);
        break;
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
        convert_integer(printer, args, m);
        break;
    case 's': {
        const char* s = va_arg(*args, const char*);
        if (quote)
            pp_put_quoted_text(printer, s, -1);
        else
            pp_put_string(printer, s);
        break;
    }
    case 'p':
        put_number(printer, "%p", va_arg(*args, void*));
        break;
    case 'f':
        put_number(printer, "%f", va_arg(*args, double));
        break;
    case 'Z':
        convert_int_array(printer, args);
        break;
    case '.':
        convert_precision_string(printer, args, m);
        break;
    case '@':
        convert_event_id(printer, args);
        break;
    case '{':
        pp_begin_url(printer, va_arg(*args, const char*));
        break;
    default: {
        // Any conversion not handled above belongs to the client's decoder. Having no decoder, or
        // one that declines, is an internal error.
        bool handled = printer->format_decoder && printer->format_decoder(printer, text, m.rest, m.long_count, m.wide,
                                                                          m.plus, m.hash, &quote, slot);
        FORMAT_CHECK(handled);
        break;
    }
    }
    if (quote)
        pp_close_quote(printer, printer->show_color);
}

}  // namespace

void pp_format(pp_context* printer, formatted_text_args* text)
{
    pp_output* out = printer->output;
    obstack* store = &out->chunk_store;
    // Allocated before any chunk, so that releasing the record later frees the chunks stored after
    // it as well.
    auto* record = static_cast<chunk_record*>(obstack_allocate(store, sizeof(chunk_record)));
    std::memset(record, 0, sizeof *record);
    record->previous = out->current_chunks;
    out->current_chunks = record;

    chunk_splitter splitter{printer, store, record};
    // The whole format is split before any argument is read, because a directive late in the text
    // may use the first argument.
    splitter.split(text->format, text->saved_errno);

    // Conversion writes into the chunk store, unwrapped and without prefix.
    out->current = store;
    const int saved_line_length = out->line_length;
    const pp_wrapping_mode saved_wrapping = printer->wrapping;
    // Wrapping is left to the final output; line breaks or prefixes must not get into the chunks.
    printer->wrapping = {PREFIX_NEVER, 0};

    // Kept in the output too, so that pp_recover_after_failure can restore them if a conversion
    // never gets back here.
    out->saved_wrapping = saved_wrapping;
    out->saved_line_length = saved_line_length;
    // Goes by argument, not by position. For "%2$s %1$d" index 0 is bound to chunk 3 and index 1
    // to chunk 1, so the int is read before the string.
    for (unsigned index = 0; index < MAX_ARGUMENTS && splitter.bound[index]; index++) {
        const char** slot = splitter.bound[index];
        const char* spec = *slot;
        if (spec[0] == '.' && spec[1] == '*') {
            // Both bound indices of the '*' form are consumed together.
            FORMAT_CHECK(index + 1 < MAX_ARGUMENTS && splitter.bound[index + 1] == slot);
            index++;
        }
        convert_directive(printer, text, slot, spec);
        // The converted text becomes a new object that takes the directive's place in the slot.
        obstack_append_byte(store, '\0');
        *slot = static_cast<const char*>(obstack_close_object(store));
    }
    // Numbered arguments must not leave a gap.
    unsigned first_unbound = 0;
    while (first_unbound < MAX_ARGUMENTS && splitter.bound[first_unbound])
        first_unbound++;
    // The loop above stops at the first unbound index, so any bound index after it would have been
    // skipped silently.
    for (unsigned index = first_unbound; index < MAX_ARGUMENTS; index++)
        FORMAT_CHECK(!splitter.bound[index]);

    // Runs when all chunks are converted but output still goes to the chunk store.
    if (printer->post_hook)
        printer->post_hook->handle(printer);
    out->current = &out->formatted_text;
    out->line_length = saved_line_length;
    printer->wrapping = saved_wrapping;
    printer->emitted_prefix = false;
    printer->indentation = 0;
}

// Puts the printer back in order when a failure has cut pp_format short: output target, line
// length and wrapping. It does nothing if the target is already the formatted text, and it leaves
// the chunk record on the stack.
void pp_recover_after_failure(pp_context* printer)
{
    pp_output* out = printer->output;
    if (out->current == &out->formatted_text)
        return;
    out->current = &out->formatted_text;
    out->line_length = out->saved_line_length;
    printer->wrapping = out->saved_wrapping;
}

void pp_output_formatted_text(pp_context* printer)
{
    pp_output* out = printer->output;
    // Printing while conversion is still under way would write the chunks back into their own
    // store.
    if (out->current != &out->formatted_text)
        internal_check_failed(__FILE__, __LINE__, "pp_output_formatted_text");
    chunk_record* record = out->current_chunks;
    if (!record)
        return;
    for (const char* const* chunk = record->chunks; *chunk; ++chunk)
        pp_put_string(printer, *chunk);
    // Unlinked before the release, which frees the record along with its chunks.
    out->current_chunks = record->previous;
    obstack_release(&out->chunk_store, record);
}

void pp_format_and_put(pp_context* printer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // errno is captured before formatting starts, for the %m directive.
    formatted_text_args text = {format, &args, errno, nullptr, nullptr};
    pp_format(printer, &text);
    pp_output_formatted_text(printer);
    va_end(args);
}

void pp_verbatim_format(pp_context* printer, formatted_text_args* text)
{
    const pp_wrapping_mode saved = printer->wrapping;
    // Set before pp_format, which restores the mode it found, so that wrapping stays off during
    // the output as well.
    printer->wrapping = {PREFIX_NEVER, 0};
    pp_format(printer, text);
    pp_output_formatted_text(printer);
    printer->wrapping = saved;
}

void pp_verbatim_printf(pp_context* printer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatted_text_args text = {format, &args, errno, nullptr, nullptr};
    pp_verbatim_format(printer, &text);
    va_end(args);
}

// Only index 0 is answered; any other index, or a text without a location, gives 0.
location_t formatted_text_location(const formatted_text_args* args, unsigned i)
{
    if (i != 0 || !args->location)
        return 0;
    return args->location->location_at(0);
}

void formatted_text_set_range(formatted_text_args* args, unsigned i, location_t loc, int marking)
{
    if (!args->location)
        return;
    args->location->replace_range(i, loc, static_cast<range_marking>(marking));
}
