// A program that starts with a loop over single bytes, as "[a-z]+ing" does.
// When a match attempt at a byte of such a run fails, the attempt has tried
// the rest of the pattern after every byte of the run that follows, which is
// all that an attempt from a later byte of the run would try: the search may
// skip the run.
#ifndef TARVEL_SUPPORT_REGEX_LEADING_LOOP_H
#define TARVEL_SUPPORT_REGEX_LEADING_LOOP_H

#include "regex_program.h"
#include "support/regex.h"

// The loop's single-byte instruction, or null when the program does not
// start with such a loop or holds a back-reference (which makes the rest of
// the pattern depend on where the match started).
const unsigned char* leading_loop_body(const regex_pattern& pattern);

// Whether the instruction at `at` (with `room` program bytes) tests one byte
// and only that: any, a one-byte literal or a set.
bool is_single_byte_test(const unsigned char* at, std::int64_t room);

// Whether the single-byte instruction `body` matches byte `c` (already
// translated through the pattern's byte map).
inline bool loop_body_matches(const regex_pattern& pattern, const unsigned char* body, unsigned char c)
{
    switch (body[0]) {
    case op_any:
        if (c == '\n' && !(pattern.syntax_bits & regex_syntax::dot_matches_newline))
            return false;
        return c != '\0' || !(pattern.syntax_bits & regex_syntax::dot_not_null);
    case op_exact:
        return c == body[2];
    default:
        return set_matches(body, c);
    }
}

#endif
