// Growth of a conversion buffer, shared by the conversion functions.
#pragma once

#include "diagnostics/charset_conversion.h"

// Enlarges the allocation by extra bytes, keeping the text.
void charset_buffer_grow(charset_conversion_buffer* buffer, size_t extra);
