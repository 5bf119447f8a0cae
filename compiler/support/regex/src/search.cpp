// The search: tries the matcher at successive start positions, skipping
// those where the first-byte map says no match can start.
#include "leading_loop.h"
#include "matcher.h"
#include "regex_engine.h"
#include "regex_program.h"
#include "required_literal.h"

#include <cstring>

namespace {

// Runs one search. It keeps references to the pattern and the subject view, so both must outlive
// it, and shares one match_state between all the attempts.
class searcher {
public:
    searcher(regex_pattern& pattern, const subject_view& subject) : pattern_(pattern), subject_(subject) {}

    // Gives the position where a match starts, -1 for none, or -2 as soon as the map builder or
    // the matcher reports it.
    std::int64_t run(std::int64_t start, std::int64_t range, match_registers* registers);

private:
    unsigned char translated_at(std::int64_t position) const
    {
        const unsigned char c = subject_.at(position);
        return pattern_.byte_map != nullptr ? pattern_.byte_map[c] : c;
    }
    bool may_start_at(std::int64_t position) const { return pattern_.first_byte_map[translated_at(position)] != 0; }
    bool in_leading_run(const unsigned char* body, std::int64_t position) const
    {
        // The stop is checked first, so no byte at or past it is read.
        return position < subject_.stop && loop_body_matches(pattern_, body, translated_at(position));
    }

    bool holds_required_literal(std::int64_t from) const;

    regex_pattern& pattern_;
    const subject_view& subject_;
    match_state state_;
};

// Whether the subject from `from` to the stop holds the literal that every
// match contains (true when there is none, or the subject is in two parts).
bool searcher::holds_required_literal(std::int64_t from) const
{
    const required_literal literal = find_required_literal(pattern_);
    // memchr and memmem need one contiguous text. With an empty first part, positions are plain
    // offsets into the second.
    if (literal.bytes == nullptr || subject_.first_size > 0)
        return true;
    const std::int64_t room = subject_.stop - from;
    // A known literal has at least one byte, so a `from` past the stop, which makes the room
    // negative, also ends here before the casts to size_t.
    if (room < literal.length)
        return false;
    const unsigned char* text = subject_.second + from;
    if (literal.length == 1)
        return std::memchr(text, literal.bytes[0], static_cast<std::size_t>(room)) != nullptr;
    return memmem(text, static_cast<std::size_t>(room), literal.bytes, static_cast<std::size_t>(literal.length)) !=
           nullptr;
}

std::int64_t searcher::run(std::int64_t start, std::int64_t range, match_registers* registers)
{
    const std::int64_t total = subject_.total();
    if (start < 0 || start > total)
        return -1;
    // Clips the range to the subject: with 10 bytes and start 4, a range of -9 becomes -4 and one
    // of 20 becomes 6.
    if (start + range < 0)
        range = -start;
    else if (start + range > total)
        range = total - start;

    const unsigned char* program = pattern_.automaton;
    // A program anchored to the start of the subject can match only at 0, so a forward search
    // needs one attempt at most.
    if (pattern_.automaton_used > 0 && range > 0 &&
        (program[0] == op_buffer_start || (program[0] == op_line_start && !pattern_.anchors_at_newline))) {
        if (start > 0)
            return -1;
        range = 0;
    }
    // A match may begin at the lowest start tried, so a backward search from 8 with range -5 looks
    // for the literal from 3 on.
    if (range != 0 && !holds_required_literal(range < 0 ? start + range : start))
        return -1;
    if (pattern_.first_byte_map != nullptr && !pattern_.first_byte_map_valid)
        if (regex_build_first_byte_map(&pattern_) == -2)
            return -2;

    state_.start_call(subject_.stop);
    // A pattern that can match the empty string may match before a byte the map rules out, or at
    // the very end, so the map must not skip anything for it.
    const bool skipping = pattern_.first_byte_map != nullptr && !pattern_.can_match_empty;
    const unsigned char* run_body = range > 0 ? leading_loop_body(pattern_) : nullptr;
    for (;;) {
        bool try_here = true;
        if (skipping && start < total) {
            if (range > 0) {
                // The clipped range keeps `start` below the total while it is above 0, so each
                // byte looked up exists.
                while (range > 0 && !may_start_at(start)) {
                    ++start;
                    --range;
                }
            } else if (!may_start_at(start)) {
                try_here = false;
            }
        }
        if (try_here) {
            // No byte is left here, and this pattern needs at least one.
            if (range >= 0 && start == total && skipping)
                return -1;
            const std::int64_t length = run_matcher(pattern_, subject_, start, registers, state_);
            if (length >= 0)
                return start;
            if (length == -2)
                return -2;
            // The failed attempt tried every split of the run it started in:
            // so would every later start inside that run.
            if (run_body != nullptr && in_leading_run(run_body, start)) {
                // Stops on the last byte of the run, since the step below adds one more: after a
                // failure at 0 in a run over 0 to 3, `start` goes to 3 and the next attempt is at
                // 4.
                while (range > 0 && in_leading_run(run_body, start + 1)) {
                    ++start;
                    --range;
                }
            }
        }
        if (range == 0)
            return -1;
        if (range > 0) {
            --range;
            ++start;
        } else {
            ++range;
            --start;
        }
    }
}

}  // namespace

int regex_search_two(regex_pattern* pattern, const char* first, int first_size, const char* second, int second_size,
                     int start, int range, match_registers* registers, int stop)
{
    subject_view subject{};
    if (!make_subject_view(first, first_size, second, second_size, stop, &subject))
        return -1;
    searcher search(*pattern, subject);
    return static_cast<int>(search.run(start, range, registers));
}
