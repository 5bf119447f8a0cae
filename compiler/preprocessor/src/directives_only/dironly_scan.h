// The state of one directives-only pass over a buffer and the scanners of
// the things in it that must not be mistaken for directives.
#pragma once

#include "preprocessor/directives_only.h"

struct dironly_scan {
    cpp_engine* engine;
    void* client_data;
    cpp_dironly_callback callback;
    source_buffer* buffer;
    const unsigned char* limit;       // the buffer's rlimit
    const unsigned char* base;        // start of the text not yet passed on
    const unsigned char* line_start;  // start of the current physical line
    const unsigned char* low_water;   // end of the last comment or literal
    bool low_water_after_literal;
    unsigned lines;      // newlines since base
    bool at_line_start;  // nothing but blanks yet on this logical line
};

// The current buffer still has lines to scan.
bool buffer_has_more_text(cpp_engine* engine);
// A newline ends at after: counts it and starts a new source line.
void count_newline(dironly_scan& scan, const unsigned char* after);
// Passes [base, end) on to the client with the newlines counted so far.
void pass_text_on(dironly_scan& scan, const unsigned char* end);

// p is just after the "/" and the "*" or "/" that open a comment; returns the
// position after the comment (a line comment stops before its newline).
const unsigned char* scan_comment(dironly_scan& scan, const unsigned char* opening, const unsigned char* p, bool block);
// quote is the opening quote; returns the position after the literal.
const unsigned char* scan_literal(dironly_scan& scan, const unsigned char* quote, bool raw);
// True when the word at p (its first character already read at p - 1) starts a
// module control line, which has then been run.
bool try_module_line(dironly_scan& scan, const unsigned char* p);
