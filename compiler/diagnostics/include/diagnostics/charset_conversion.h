// Character-set conversion: converter records, the conversion functions (a
// plain copy, built-in UTF-8/16/32 converters, the host's iconv for the
// rest), the conversion of whole source buffers to UTF-8, and the UTF-8
// checks other layers use.
#pragma once

#include <cstddef>
#include <iconv.h>

#include "cpp_services/cpp_services.h"

// A growing output: text is owned by whoever set the buffer up.
struct charset_conversion_buffer {
    unsigned char* text;
    size_t allocated;
    size_t used;
};

// Appends the conversion of length input bytes to out, growing it as needed;
// false with errno set (EILSEQ invalid input, EINVAL truncated input, or the
// iconv error) on failure, keeping what was converted.
typedef bool (*charset_conversion_function)(iconv_t descriptor, const unsigned char* input, size_t length,
                                            charset_conversion_buffer* out);

// Descriptors of converters that are not iconv ones.
inline iconv_t const CHARSET_LITTLE_ENDIAN = reinterpret_cast<iconv_t>(0);
inline iconv_t const CHARSET_BIG_ENDIAN = reinterpret_cast<iconv_t>(1);
inline iconv_t const CHARSET_NO_DESCRIPTOR = reinterpret_cast<iconv_t>(-1);

struct charset_converter {
    charset_conversion_function function;
    iconv_t descriptor;
    int width;         // bits of one target character unit; -1 when not set
    const char* from;  // not owned
    const char* to;    // not owned
};

bool copy_without_conversion(iconv_t descriptor, const unsigned char* input, size_t length,
                             charset_conversion_buffer* out);
bool convert_with_iconv(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out);
bool utf8_to_utf16(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out);
bool utf8_to_utf32(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out);
bool utf16_to_utf8(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out);
bool utf32_to_utf8(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out);

// A converter from one set to another; with an engine, a conversion iconv
// lacks is reported, and the converter copies bytes unchanged.
charset_converter make_converter(cpp_engine* engine, const char* to, const char* from);
// The engine's five execution converters (narrow, UTF-8, UTF-16, UTF-32,
// wide), made from its options; closing releases them.
void cpp_open_converters(cpp_engine* engine);
void cpp_close_converters(cpp_engine* engine);
charset_converter* converter_for_token_kind(cpp_engine* engine, cpp_token_kind kind);
// The execution byte of a basic source character; 0 (reported) on failure.
unsigned cpp_basic_char_to_execution(cpp_engine* engine, unsigned long character);

// Converts length bytes of a malloc'd buffer of size bytes from input_set to
// UTF-8; the buffer is taken over. The result is followed by a line
// terminator and zero bytes (16 in all) and skips a byte-order mark;
// *block_start receives the block to free. Null (and 0) when the conversion
// fails without an engine to report it.
unsigned char* cpp_convert_source_buffer(cpp_engine* engine, const char* input_set, unsigned char* buffer, size_t size,
                                         size_t length, unsigned char** block_start, size_t* out_length);

const char* cpp_default_input_charset();
bool input_charset_is_utf8(const char* name);
// 3 when bytes start with a UTF-8 byte-order mark, else 0.
int utf8_bom_length(const unsigned char* bytes, size_t length);
// Valid UTF-8 of code points below U+100000.
bool utf8_is_valid(const unsigned char* bytes, size_t length);
