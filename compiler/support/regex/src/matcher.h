// The backtracking matcher: runs the program at one subject position.
#ifndef TARVEL_SUPPORT_REGEX_MATCHER_H
#define TARVEL_SUPPORT_REGEX_MATCHER_H

#include "match_state.h"
#include "support/regex.h"

#include <cstdint>

// The subject: the concatenation of two parts, read up to `stop`.
struct subject_view {
    const unsigned char* first;
    std::int64_t first_size;
    const unsigned char* second;
    std::int64_t second_size;
    std::int64_t stop;

    std::int64_t total() const { return first_size + second_size; }
    unsigned char at(std::int64_t d) const { return d < first_size ? first[d] : second[d - first_size]; }
};

// Builds the view of the two parts; false when a size is negative.
bool make_subject_view(const char* first, int first_size, const char* second, int second_size, int stop,
                       subject_view* view);

// Length of the match at `position`, -1 for none, -2 for an internal
// failure. `state` is working memory, reusable across calls.
std::int64_t run_matcher(regex_pattern& pattern, const subject_view& subject, std::int64_t position,
                         match_registers* registers, match_state& state);

// Fills `registers` after a match from `start` to `end`; 0, or -2 when the
// arrays cannot be allocated.
int store_match_registers(regex_pattern& pattern, match_registers* registers, std::int64_t start, std::int64_t end,
                          const group_slot* groups, std::uint64_t tracked);

#endif
