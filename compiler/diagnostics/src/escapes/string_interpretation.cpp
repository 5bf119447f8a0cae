// String literals: prefixes, raw strings, runs of plain text and escapes,
// concatenated into one converted string or walked for the source range of
// every byte.

#include "diagnostics/escapes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/substring_locations.h"
#include "literal_output.h"
#include "support/alloc_or_exit.h"

namespace {

// Turns adjacent string tokens into one converted string with a terminating null or, when location
// readers are supplied, into source ranges for the bytes. cpp_interpret_string_1 does the work for
// the other entry points: it fills one literal_output and passes the tokens in order to
// convert_token. That strips prefix and quotes, then alternates between runs of plain text and
// escapes. The shared buffer grows across tokens, which is what concatenates them, and the reader
// must move in step with the text pointer or later ranges shift.
constexpr size_t FIRST_OUTPUT_SIZE = 256;

// Moves past n bytes of the token, keeping the location reader in step.
void skip_bytes(literal_output& out, const unsigned char** p, size_t n)
{
    *p += n;
    if (out.reader)
        for (size_t i = 0; i < n; i++)
            out.reader->next();
}

// The text between the parentheses of a raw string; p is at the R.
bool convert_raw_string(literal_output& out, const unsigned char* p, const unsigned char* limit)
{
    // The clamps to limit here and below keep p inside a token that is cut short.
    skip_bytes(out, &p, std::min<size_t>(2, limit - p));  // R and the quote
    const unsigned char* delimiter = p;
    while (p < limit && *p != '(')
        p++;
    const size_t delimiter_length = p - delimiter;
    // The scan for the parenthesis moved p without the reader, so p goes back and covers the same
    // bytes again through skip_bytes.
    p = delimiter;
    skip_bytes(out, &p, std::min<size_t>(delimiter_length + 1, limit - p));
    // For R"ab(x)ab" the delimiter length is 2, so the last 4 bytes are cut off and just x
    // remains.
    const size_t closing = delimiter_length + 2;  // ), the delimiter and the quote
    if (static_cast<size_t>(limit - p) >= closing)
        limit -= closing;
    return convert_plain_run(out, p, limit - p);
}

// One token; false when it cannot be converted (already reported).
bool convert_token(literal_output& out, const counted_string& token)
{
    const unsigned char* p = token.text;
    const unsigned char* limit = token.text + token.length;
    if (p < limit && *p == 'u') {
        skip_bytes(out, &p, 1);
        if (p < limit && *p == '8')
            skip_bytes(out, &p, 1);
    } else if (p < limit && (*p == 'L' || *p == 'U')) {
        skip_bytes(out, &p, 1);
    }
    if (p < limit && *p == 'R')
        return convert_raw_string(out, p, limit);

    // Either quote is accepted, so character literals can pass through here too.
    if (p == limit || (*p != '"' && *p != '\'')) {
        cpp_report(out.engine, CPP_LEVEL_ERROR, "missing open quote");
        return false;
    }
    skip_bytes(out, &p, 1);
    if (p < limit)
        limit--;  // the closing quote

    while (p < limit) {
        const unsigned char* run_end = static_cast<const unsigned char*>(std::memchr(p, '\\', limit - p));
        if (!run_end)
            run_end = limit;
        // The run is empty when the literal starts with an escape or two escapes are adjacent.
        if (!convert_plain_run(out, p, run_end - p))
            return false;
        p = run_end;
        if (p == limit)
            break;
        bool ok = true;
        // The search resumes after the whole escape. In \\n the second backslash is therefore
        // consumed with the first, and n is plain text.
        p = convert_escape(out, p, limit, &ok);
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

bool convert_plain_run(literal_output& out, const unsigned char* from, size_t length)
{
    // Collecting mode bypasses the converter, so this path writes nothing to the buffer.
    if (out.collecting()) {
        out.ranges->add_run(static_cast<int>(length), *out.reader);
        return true;
    }
    if (out.converter->function(out.converter->descriptor, from, length, &out.buffer))
        return true;
    cpp_report_errno(out.engine, CPP_LEVEL_ERROR, "converting to execution character set");
    return false;
}

bool cpp_interpret_string_1(cpp_engine* engine, const counted_string* strings, size_t count, counted_string* out,
                            cpp_token_kind kind, string_location_reader* readers, substring_ranges* ranges)
{
    // Readers and ranges come as a pair; the negations compare whether each is null.
    if (!readers != !ranges)
        internal_check_failed(__FILE__, __LINE__, "cpp_interpret_string_1");
    if (count == 0 && !out)
        return true;
    const charset_converter* converter = converter_for_token_kind(engine, kind);
    if (!converter)
        internal_check_failed(__FILE__, __LINE__, "cpp_interpret_string_1");

    literal_output output{engine, converter, {}, nullptr, ranges};
    output.buffer.allocated = std::max<size_t>(FIRST_OUTPUT_SIZE, count ? strings[0].length : 0);
    output.buffer.text = static_cast<unsigned char*>(malloc_or_exit(output.buffer.allocated));

    for (size_t i = 0; i < count; i++) {
        // Tokens lie at different source positions, so each has its own reader.
        output.reader = readers ? &readers[i] : nullptr;
        if (!convert_token(output, strings[i])) {
            // The partial result is dropped and *out cleared, so a failed call leaves the caller
            // nothing to free.
            std::free(output.buffer.text);
            if (out)
                *out = counted_string{0, nullptr};
            return false;
        }
    }

    if (ranges) {
        // The terminating null gets a range as well: the location that follows the content of the
        // last token.
        if (count)
            ranges->add(readers[count - 1].next());
        std::free(output.buffer.text);
    }
    if (out) {
        // The terminator has the converter's character width and counts in the length: "ab" in a
        // one-byte set gives 3. On success the caller owns the text.
        emit_numeric_value(engine, 0, &output.buffer, converter);
        out->length = static_cast<uint32_t>(output.buffer.used);
        out->text = static_cast<unsigned char*>(realloc_or_exit(output.buffer.text, output.buffer.used));
    } else if (!ranges) {
        std::free(output.buffer.text);
    }
    return true;
}

bool cpp_interpret_strings(cpp_engine* engine, const counted_string* strings, size_t count, counted_string* out,
                           cpp_token_kind kind)
{
    return cpp_interpret_string_1(engine, strings, count, out, kind, nullptr, nullptr);
}

bool cpp_interpret_string_untranslated(cpp_engine* engine, const counted_string* strings, size_t count,
                                       counted_string* out, cpp_token_kind)
{
    const auto char_bits = static_cast<int>(engine->options.char_precision);
    charset_converter plain{copy_without_conversion, CHARSET_NO_DESCRIPTOR, char_bits, "UTF-8", "UTF-8"};
    charset_converter* const saved = engine->narrow_converter;
    // The lookup of the converter goes through the engine, so the identity converter is swapped in
    // for the call. It lives on this stack frame, so the saved pointer has to be restored on
    // success and failure alike.
    engine->narrow_converter = &plain;
    const bool ok = cpp_interpret_string_1(engine, strings, count, out, CPP_STRING, nullptr, nullptr);
    engine->narrow_converter = saved;
    return ok;
}

bool cpp_interpret_literal_ranges(cpp_engine* engine, const string_piece* strings, string_location_reader* readers,
                                  size_t count, substring_ranges* out, cpp_token_kind kind)
{
    std::vector<counted_string> tokens(count);
    for (size_t i = 0; i < count; i++)
        tokens[i] = counted_string{static_cast<uint32_t>(strings[i].length), strings[i].text};
    return cpp_interpret_string_1(engine, tokens.data(), count, nullptr, kind, readers, out);
}
