// The process-wide stack of open bidirectional contexts.
#pragma once

#include "unicode/unicode_checks.h"

#include <cstddef>

enum bidi_context_flag : unsigned char {
    BIDI_CLOSED_BY_PDF = 1,  // clear: closed by U+2069
    BIDI_OPENED_BY_ESCAPE = 2,
};

struct bidi_context {
    location_t location;
    unsigned kind;
    unsigned char flags;
};

std::size_t bidi_open_count();
// index 0 is the bottom of the stack.
const bidi_context& bidi_open_context(std::size_t index);
// The kind that would close the innermost context; BIDI_NONE when none is open.
bidi_kind bidi_expected_closer();
void bidi_forget_contexts();
