// What the interpretation of one literal writes to: the converted bytes, or
// in range-collecting mode the source range of every byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/location.h"

class string_location_reader;
class substring_ranges;

struct literal_output {
    cpp_engine* engine;
    const charset_converter* converter;
    charset_conversion_buffer buffer;  // scratch in range-collecting mode
    string_location_reader* reader;    // both null unless collecting ranges
    substring_ranges* ranges;

    bool collecting() const { return ranges != nullptr; }
};

// Runs bytes without escapes through the converter; false (reported) when
// it fails.
bool convert_plain_run(literal_output& out, const unsigned char* from, size_t length);

// Interprets the escape whose backslash is at from; *ok turns false when a
// converter fails. Returns the position after the escape.
const unsigned char* convert_escape(literal_output& out, const unsigned char* from, const unsigned char* limit,
                                    bool* ok);

// Appends n as one character of the converter's width in target byte order.
void emit_numeric_value(cpp_engine* engine, uint32_t n, charset_conversion_buffer* buffer,
                        const charset_converter* converter);
