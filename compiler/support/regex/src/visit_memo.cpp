/*
 * Remembers matcher states as fixed-width keys of 64-bit words in a hash set with open addressing.
 * prepare empties the set, scans the program for what a key must cover and decides whether a memo
 * may be used at all. The key width has to be set before the first insert and stay the same until
 * the next prepare, because the keys lie end to end in one array and are found by index times
 * width. insert then tells a new state from one already stored.
 */
#include "visit_memo.h"

#include "regex_program.h"

#include <algorithm>

namespace {

// States and key words kept at most; past them a visit is simply not
// remembered.
constexpr std::size_t most_entries = std::size_t{1} << 20;
// Keys wider than four words reach this limit before the one on entries: at 8 words, 524,288
// states fit.
constexpr std::size_t most_key_words = std::size_t{1} << 22;

std::uint64_t hash_words(const std::uint64_t* key, std::size_t words)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15u;
    for (std::size_t i = 0; i < words; ++i) {
        hash ^= key[i];
        hash *= 0xFF51AFD7ED558CCDu;
        // Multiplying carries bits only upwards, while find_slot uses the low ones, so the high
        // half is folded down.
        hash ^= hash >> 32;
    }
    return hash;
}

// Whether the loop body at `body` consumes a byte on every pass or is a
// group, whose end takes care of passes that match nothing.
bool body_consumes_or_is_group(const unsigned char* program, std::int64_t end, std::int64_t body)
{
    if (body >= end)
        return false;
    switch (program[body]) {
    case op_group_start:
    case op_exact:
    case op_any:
    case op_set:
    case op_not_set:
    case op_word_char:
    case op_not_word_char:
        return true;
    // Anything else may pass without consuming, or cannot be judged from its first opcode alone.
    default:
        return false;
    }
}

}  // namespace

void visit_memo::prepare(const unsigned char* program, std::int64_t end, std::uint64_t tracked)
{
    usable_ = true;
    count_places_.clear();
    referenced_.clear();
    keys_.clear();
    slots_.clear();
    entries_ = 0;
    for (std::int64_t p = 0; p < end;) {
        const std::int64_t length = instruction_length(program + p, end - p);
        if (length == 0) {
            usable_ = false;
            return;
        }
        const unsigned char op = program[p];
        // Backtracking to such a push resumes where the subject position is
        // then, which a visit cut short would change.
        if (op == op_push_failure_keep_position) {
            usable_ = false;
            return;
        }
        // The count follows the opcode and the two offset bytes: an instruction at 10 has its
        // count at 13.
        if (op == op_count_down || op == op_count_jump)
            count_places_.push_back(p + 3);
        if (op == op_backref && program[p + 1] != 0 && program[p + 1] <= tracked)
            referenced_.push_back(program[p + 1]);
        const bool loop_end = op == op_jump || op == op_maybe_pop_jump || op == op_pop_failure_jump ||
                              op == op_dummy_failure_jump || op == op_count_jump;
        // The same opcodes also jump forwards; only a negative offset closes a loop.
        if (loop_end && read_int16(program + p + 1) < 0) {
            const std::int64_t head = jump_target(program, p);
            if (head < 0 || head >= end) {
                usable_ = false;
                return;
            }
            const std::int64_t head_length = instruction_length(program + head, end - head);
            const std::int64_t body = head + head_length;
            // A repeated back-reference fails a pass over an empty text that
            // the loop does not require.
            const bool repeated_back_reference = body + 2 == p && program[body] == op_backref;
            // The back-reference test compares `body + 2` with `p` first, so it reads the body's
            // opcode only where that lies inside the program; two bytes are the whole of a
            // back-reference.
            if (head_length == 0 || !(repeated_back_reference || body_consumes_or_is_group(program, end, body))) {
                usable_ = false;
                return;
            }
        }
        p += length;
    }
    // A group referenced several times is listed once, which keeps the keys short.
    std::sort(referenced_.begin(), referenced_.end());
    referenced_.erase(std::unique(referenced_.begin(), referenced_.end()), referenced_.end());
}

std::size_t visit_memo::find_slot(const std::uint64_t* key, std::uint64_t hash) const
{
    // The mask works because the table size is a power of two: 1024, then doubled. Probing ends
    // because insert keeps at least half of the slots empty.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t index = slots_[slot];
        if (index == 0 || std::equal(key, key + words_, keys_.begin() + (index - 1) * words_))
            return slot;
    }
}

void visit_memo::grow()
{
    const std::size_t size = slots_.empty() ? 1024 : slots_.size() * 2;
    slots_.assign(size, 0);
    // The keys stay where they are; only their slots are worked out again for the new size.
    for (std::size_t i = 0; i < entries_; ++i) {
        const std::uint64_t* key = keys_.data() + i * words_;
        slots_[find_slot(key, hash_words(key, words_))] = static_cast<std::uint32_t>(i + 1);
    }
}

bool visit_memo::insert(const std::uint64_t* key)
{
    // Once the set is full, even a stored state is reported as new. That costs repeated work but
    // never cuts off a state that was not tried.
    if (entries_ >= most_entries || (entries_ + 1) * words_ > most_key_words)
        return true;
    // Has to come before find_slot, which needs a table that is not empty and whose result growing
    // would make stale. The 513th entry doubles the first 1024 slots.
    if (2 * (entries_ + 1) > slots_.size())
        grow();
    const std::size_t slot = find_slot(key, hash_words(key, words_));
    if (slots_[slot] != 0)
        return false;
    keys_.insert(keys_.end(), key, key + words_);
    ++entries_;
    slots_[slot] = static_cast<std::uint32_t>(entries_);
    return true;
}
