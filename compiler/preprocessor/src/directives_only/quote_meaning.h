// What a quote met in directives-only text starts, judged from the text
// before it (back to the end of the last comment or literal).
#pragma once

#include "preprocessor/engine.h"

enum class quote_meaning {
    literal,
    raw_literal,
    digit_separator
};

// quote points at a "'" or a double quote at or after low_water; after_literal
// tells that a literal ends at low_water.
quote_meaning classify_quote(const cpp_engine* engine, const unsigned char* quote, const unsigned char* low_water,
                             bool after_literal);
