// Whole source buffers converted to UTF-8, and the UTF-8 checks.

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "reader_reports.h"
#include "diagnostics/charset_conversion.h"
#include "diagnostics/utf8_codec.h"
#include "support/alloc_or_exit.h"

namespace {

// Turns a source buffer into UTF-8 text followed by a line terminator and zero padding, taking
// over the buffer passed in. Without conversion the same block is kept and at most resized;
// otherwise a new block is filled and the old one freed. Small helpers test the charset name, the
// byte order mark and the encoding.
constexpr size_t FIRST_CONVERSION_BLOCK = 65536;
constexpr size_t SLACK_KEPT = 4096;
constexpr size_t TERMINATOR_BYTES = 16;

}  // namespace

const char* cpp_default_input_charset() { return "UTF-8"; }

bool input_charset_is_utf8(const char* name) { return strcasecmp(name, "UTF-8") == 0; }

int utf8_bom_length(const unsigned char* bytes, size_t length)
{
    return length > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
}

bool utf8_is_valid(const unsigned char* bytes, size_t length)
{
    while (length > 0) {
        if (*bytes >= 0xF4)
            return false;
        uint32_t value;
        if (utf8_decode_char(&bytes, &length, &value) != 0)
            return false;
    }
    return true;
}

// The buffer must come from malloc, since it is freed or reallocated here. Ownership passes back
// through *block_start; the returned pointer lies three bytes further on when a byte order mark
// was skipped, so it must not be freed itself.
unsigned char* cpp_convert_source_buffer(cpp_engine* engine, const char* input_set, unsigned char* buffer, size_t size,
                                         size_t length, unsigned char** block_start, size_t* out_length)
{
    const charset_converter converter = make_converter(engine, "UTF-8", input_set);
    charset_conversion_buffer to = {buffer, size, length};
    if (converter.function != copy_without_conversion) {
        to.allocated = length > FIRST_CONVERSION_BLOCK ? length : FIRST_CONVERSION_BLOCK;
        to.text = static_cast<unsigned char*>(malloc_or_exit(to.allocated));
        to.used = 0;
        const bool converted = converter.function(converter.descriptor, buffer, length, &to);
        std::free(buffer);
        if (converter.function == convert_with_iconv)
            iconv_close(converter.descriptor);
        // Without an engine the failure cannot be reported, so the caller gets null and cleared
        // outputs instead.
        if (!converted) {
            if (!engine) {
                std::free(to.text);
                *block_start = nullptr;
                *out_length = 0;
                return nullptr;
            }
            // What was converted is still used.
            reader_report(engine, CPP_LEVEL_ERROR, "failure to convert %s to %s", input_set, "UTF-8");
        }
    }

    // For example, 1000 bytes used out of 65536 shrink to a block of 1016, and a completely full
    // block grows by 16.
    if (to.used + SLACK_KEPT < to.allocated || to.allocated < to.used + TERMINATOR_BYTES) {
        to.allocated = to.used + TERMINATOR_BYTES;
        to.text = static_cast<unsigned char*>(realloc_or_exit(to.text, to.allocated));
    }
    std::memset(to.text + to.used, 0, TERMINATOR_BYTES);
    // Text ending in a carriage return gets a second one, because a newline would join it into a
    // single CRLF line end. The terminator is not counted in *out_length.
    to.text[to.used] = to.used > 0 && to.text[to.used - 1] == '\r' ? '\r' : '\n';

    *block_start = to.text;
    const int mark = utf8_bom_length(to.text, to.used);
    *out_length = to.used - size_t(mark);
    return to.text + mark;
}
