// The output buffer of a pretty-printer (private to the diagnostics).
#pragma once

#include <cstdio>

#include "diagnostics/pretty_printer.h"
#include "support/obstack.h"

// The pieces of one pp_format call: even slots literal text, odd slots
// converted arguments, terminated by null.
struct chunk_record {
    static constexpr unsigned MAX_CHUNKS = 60;
    chunk_record* previous;
    const char* chunks[MAX_CHUNKS + 1];
};

struct pp_output {
    obstack formatted_text;
    obstack chunk_store;
    obstack* current;
    chunk_record* current_chunks;
    FILE* stream;
    int line_length;
    char digit_buffer[128];
    bool flush;
    // The state pp_format restores, kept for recovery after a failure in it.
    pp_wrapping_mode saved_wrapping;
    int saved_line_length;
};

// An obstack whose chunks come from the 64 KiB block pool.
void pp_obstack_init(obstack* stack);
