// The map of bytes a match can start with, found by walking every path of
// the program up to its first byte-consuming instruction.
#include "backtrack_stack.h"
#include "regex_engine.h"
#include "regex_program.h"

#include <cstring>

namespace {

constexpr unsigned newline_byte = '\n';

// Walks depth first: p follows one path while pending_ holds the starts of branches still to be
// walked. A path is left at its first byte-consuming instruction, so whatever step() sees is
// reached with nothing consumed.
class first_byte_walk {
public:
    explicit first_byte_walk(regex_pattern& pattern)
        : pattern_(pattern), program_(pattern.automaton), end_(static_cast<std::int64_t>(pattern.automaton_used)),
          map_(pattern.first_byte_map)
    {
    }

    int run();

private:
    // next goes on at the updated p, path_ends means a byte was consumed, and stop ends the whole
    // walk.
    enum class outcome {
        next,
        path_ends,
        stop
    };

    outcome step(std::int64_t& p);
    outcome follow_jump(std::int64_t& p);
    bool push_target(std::int64_t target);
    void mark_set(const unsigned char* set);
    void mark_word_bytes(bool word);

    regex_pattern& pattern_;
    const unsigned char* program_;
    std::int64_t end_;
    unsigned char* map_;
    backtrack_stack pending_;
    bool failed_ = false;
};

int first_byte_walk::run()
{
    std::memset(map_, 0, 256);
    pattern_.first_byte_map_valid = 1;
    pattern_.can_match_empty = 0;
    // Describes the current path only; it turns false when the path consumes a byte and is set
    // again for each path popped.
    bool path_can_be_empty = true;
    std::int64_t p = 0;
    for (;;) {
        if (p >= end_ || program_[p] == op_succeed) {
            if (pending_.empty())
                break;
            pattern_.can_match_empty |= path_can_be_empty;
            path_can_be_empty = true;
            p = pending_.pop();
            continue;
        }
        const outcome result = step(p);
        // Tested before stop, because a failed push_target also comes back as stop and would
        // otherwise be returned as success.
        if (failed_)
            return -2;
        if (result == outcome::stop)
            return 0;
        if (result == outcome::path_ends) {
            path_can_be_empty = false;
            // Sends the next round into the end-of-path branch above, which takes up a pending
            // path or finishes.
            p = end_;
        }
    }
    pattern_.can_match_empty |= path_can_be_empty;
    return 0;
}

// Asks set_matches about all 256 byte values, so op_set and op_not_set share this code.
void first_byte_walk::mark_set(const unsigned char* set)
{
    for (unsigned c = 0; c < 256; ++c)
        if (set_matches(set, c))
            map_[c] = 1;
}

void first_byte_walk::mark_word_bytes(bool word)
{
    const unsigned char* table = regex_word_table();
    for (unsigned c = 0; c < 256; ++c)
        if ((table[c] != 0) == word)
            map_[c] = 1;
}

bool first_byte_walk::push_target(std::int64_t target)
{
    // Nothing was consumed before the push, so a target at the program's end is an empty match
    // with no code left to walk.
    if (target >= end_) {
        pattern_.can_match_empty = 1;
        return true;
    }
    if (!pending_.reserve(1)) {
        failed_ = true;
        return false;
    }
    pending_.push(target);
    return true;
}

first_byte_walk::outcome first_byte_walk::follow_jump(std::int64_t& p)
{
    // A backward jump to a loop head is not simply followed, since the walk would then enter the
    // same body again and again.
    const int offset = read_int16(program_ + p + 1);
    p = jump_target(program_, p);
    if (offset >= 0 || p < 0 || p >= end_)
        return outcome::next;
    // A backward jump ends a loop body that matched nothing; go on past the loop.
    if (program_[p] != op_push_failure && program_[p] != op_count_down)
        return outcome::next;
    p = jump_target(program_, p);
    // The head usually queued this same exit when the body was entered. The walk is about to
    // continue there, so the queued copy is dropped. A counted loop with required iterations
    // queued none, hence the test.
    if (!pending_.empty() && pending_.top() == p)
        pending_.pop();
    return outcome::next;
}

first_byte_walk::outcome first_byte_walk::step(std::int64_t& p)
{
    const unsigned char* at = program_ + p;
    if (is_position_test(at[0])) {
        p += 1;
        return outcome::next;
    }
    switch (at[0]) {
    case op_exact:
        map_[at[2]] = 1;
        return outcome::path_ends;
    case op_set:
    case op_not_set:
        mark_set(at);
        return outcome::path_ends;
    case op_word_char:
        mark_word_bytes(true);
        return outcome::path_ends;
    case op_not_word_char:
        mark_word_bytes(false);
        return outcome::path_ends;
    case op_any: {
        // Saved so that a dot that excludes newline does not mark it, while a mark set by an
        // earlier path survives. If the dot includes newline and an empty match is already known,
        // nothing more can be learned and the walk stops.
        const unsigned char newline = map_[newline_byte];
        std::memset(map_, 1, 256);
        if (!(pattern_.syntax_bits & regex_syntax::dot_matches_newline))
            map_[newline_byte] = newline;
        else if (pattern_.can_match_empty)
            return outcome::stop;
        return outcome::path_ends;
    }
    case op_backref:
        // The referenced text is known only during matching and may be empty, so no first byte can
        // be named; can_match_empty records that.
        pattern_.can_match_empty = 1;
        return outcome::stop;
    case op_push_dummy_failure:
        p += 1;
        return outcome::next;
    case op_group_start:
    case op_group_end:
        p += 3;
        return outcome::next;
    case op_set_count:
        p += counter_size;
        return outcome::next;
    case op_jump:
    case op_jump_past_alternative:
    case op_pop_failure_jump:
    case op_maybe_pop_jump:
    case op_dummy_failure_jump:
    case op_count_jump:
        return follow_jump(p);
    case op_push_failure:
    case op_push_failure_keep_position:
        // Both ways are walked: the target is queued and p goes on into the code after the push.
        if (!push_target(jump_target(program_, p)))
            return outcome::stop;
        p += jump_size;
        return outcome::next;
    case op_count_down:
        // A non-zero number means the body has to run, so only the body is followed; with zero the
        // exit is queued as well.
        if (read_int16(at + 3) != 0) {
            p += counter_size;
            return outcome::next;
        }
        if (!push_target(jump_target(program_, p)))
            return outcome::stop;
        p += counter_size;
        return outcome::next;
    default:
        // Not an instruction of this engine: any byte may start a match.
        std::memset(map_, 1, 256);
        pattern_.can_match_empty = 1;
        return outcome::stop;
    }
}

}  // namespace

int regex_build_first_byte_map(regex_pattern* pattern)
{
    // Without a map buffer there is nothing to fill, and the pattern's other fields stay as they
    // are.
    if (pattern->first_byte_map == nullptr)
        return 0;
    first_byte_walk walk(*pattern);
    const int result = walk.run();
    if (result != 0)
        pattern->first_byte_map_valid = 0;  // an unfinished map must not be used to skip
    return result;
}
