// The backtracking matcher. Failure points live on the heap-backed failure
// stack of the match state, so deep backtracking never grows the call stack.
#include "matcher.h"

#include "leading_loop.h"
#include "loop_end_decision.h"
#include "regex_engine.h"
#include "regex_program.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr std::int64_t no_lowest_group = 257;
constexpr std::int64_t no_highest_group = 256;
constexpr std::int64_t none = -1;
// Items of a failure point besides its groups: lowest and highest active
// group, program position, subject position.
constexpr std::size_t point_items = 4;
constexpr std::size_t items_per_group = 3;
// A counter record: the count a counting instruction overwrote, as its old
// value, its program place and this mark (the newest item). Backtracking
// past the record writes the old value back, so an iteration resumed from
// an earlier failure point sees the counts it had then.
constexpr std::int64_t counter_mark = -2;
constexpr std::size_t counter_items = 3;
// A group record: a group's start, end and information byte before a change
// the newest failure point does not save, its number and this mark.
constexpr std::int64_t group_mark = -3;
constexpr std::size_t group_items = 5;
static_assert(counter_mark < none && group_mark < none, "a record's mark is no subject position");

// What a group start that opens a loop's body learns of its iteration: the
// jump back to the loop's head starts a later one, a counter with passes
// left and the entry of a loop that must run once a required one. Only the
// head lies between where it is learnt and the group start.
enum arrival : unsigned char {
    arrival_plain = 0,
    arrival_repeat = 1,
    arrival_required = 2,
};

class matcher {
public:
    matcher(regex_pattern& pattern, const subject_view& subject, match_state& state)
        : pattern_(pattern), subject_(subject), program_(pattern.automaton),
          end_(static_cast<std::int64_t>(pattern.automaton_used)), byte_map_(pattern.byte_map),
          word_(regex_word_table()), groups_(state.groups()), tracked_(state.tracked()), failures_(state.failures()),
          state_(state), work_left_(state.work_left), memo_from_(state.memo_from)
    {
    }
    ~matcher() { state_.work_left = work_left_; }

    std::int64_t run(std::int64_t position, match_registers* registers);

private:
    enum class step {
        next,
        fail,
        succeed,
        out_of_room
    };

    step execute();
    step group_start();
    step group_end();
    std::int64_t loop_head_of_group(unsigned number) const;
    bool loop_over_instruction_ends_at(std::int64_t body, std::int64_t loop_end) const;
    step back_reference();
    step push_failure(std::int64_t target, std::int64_t after);
    bool memo_engaged() const { return work_left_ <= memo_from_; }
    bool first_visit(std::int64_t at);
    const std::uint64_t* state_key(std::int64_t at, visit_memo& memo) const;
    bool run_byte_loop(std::int64_t target);
    step loop_end();
    bool leave_empty_iteration();
    // A loop whose body is a group or a back-reference ends its empty passes
    // where the body ends.
    bool body_ends_empty_passes(std::int64_t body) const
    {
        return body < end_ && (program_[body] == op_group_start || program_[body] == op_backref);
    }
    bool leave_empty_counted_iteration();
    void jump_back(std::int64_t target);
    bool backtrack();
    bool push_point(std::int64_t resume_at, std::int64_t subject_at);
    void pop_point();
    bool drop_newest_point();
    bool drop_point_with_groups(std::size_t depth, std::int64_t lowest, std::size_t groups);
    bool group_saved(std::int64_t number) const;
    bool group_saved_from(std::size_t depth, std::int64_t number) const;
    bool push_group_record(std::int64_t number, std::int64_t start, std::int64_t end, std::int64_t info);
    std::size_t newest_point_depth() const;
    bool store_count(std::int64_t place, int value);
    bool count_saved_since_newest_point(std::int64_t place) const;
    bool save_group(std::uint64_t number) { return failures_.empty() || record_group(number); }
    bool record_group(std::uint64_t number);
    void undo_records();
    void save_best();
    void restore_best();

    unsigned char translated(unsigned char c) const { return byte_map_ != nullptr ? byte_map_[c] : c; }
    bool at_stop() const { return d_ >= subject_.stop; }
    bool word_at(std::int64_t d) const { return word_[subject_.at(d)] != 0; }
    bool word_boundary() const
    {
        if (d_ == 0 || at_stop())
            return true;
        return word_at(d_ - 1) != word_at(d_);
    }

    regex_pattern& pattern_;
    const subject_view& subject_;
    unsigned char* program_;
    std::int64_t end_;
    const unsigned char* byte_map_;
    const unsigned char* word_;
    group_slot* groups_;
    std::uint64_t tracked_;
    backtrack_stack& failures_;
    match_state& state_;
    std::int64_t work_left_;
    const std::int64_t memo_from_;

    std::int64_t p_ = 0;
    std::int64_t d_ = 0;
    std::int64_t lowest_ = no_lowest_group;
    std::int64_t highest_ = no_highest_group;
    unsigned char arrival_ = arrival_plain;
    bool best_set_ = false;
    std::int64_t best_end_ = 0;
};

std::int64_t matcher::run(std::int64_t position, match_registers* registers)
{
    for (std::uint64_t r = 1; r <= tracked_; ++r)
        groups_[r] = {unset_position, unset_position, unset_position, unset_position, 0};
    failures_.reset();
    p_ = 0;
    d_ = position;

    for (;;) {
        if (--work_left_ < 0)
            return -2;
        step result = step::next;
        if (p_ >= end_) {
            if (!at_stop()) {
                if (!failures_.empty()) {
                    if (!best_set_ || d_ > best_end_)
                        save_best();
                    result = step::fail;
                } else if (best_set_ && d_ <= best_end_) {
                    restore_best();
                }
            }
            if (result != step::fail)
                result = step::succeed;
        } else {
            result = execute();
        }
        if (result == step::next)
            continue;
        if (result == step::out_of_room)
            return -2;
        if (result == step::fail) {
            if (--work_left_ < 0)
                return -2;
            if (backtrack())
                continue;
            if (!best_set_)
                return -1;
            restore_best();
        }
        if (store_match_registers(pattern_, registers, position, d_, groups_, tracked_) != 0)
            return -2;
        return d_ - position;
    }
}

void matcher::save_best()
{
    best_set_ = true;
    best_end_ = d_;
    for (std::uint64_t r = 1; r <= tracked_; ++r) {
        groups_[r].best_start = groups_[r].start;
        groups_[r].best_end = groups_[r].end;
    }
}

void matcher::restore_best()
{
    d_ = best_end_;
    for (std::uint64_t r = 1; r <= tracked_; ++r) {
        groups_[r].start = groups_[r].best_start;
        groups_[r].end = groups_[r].best_end;
    }
}

bool matcher::push_point(std::int64_t resume_at, std::int64_t subject_at)
{
    const std::int64_t last = std::min<std::int64_t>(highest_, static_cast<std::int64_t>(tracked_));
    const std::size_t saved = lowest_ <= last ? static_cast<std::size_t>(last - lowest_ + 1) : 0;
    if (!failures_.reserve(saved * items_per_group + point_items))
        return false;
    for (std::int64_t r = lowest_; r <= last; ++r) {
        failures_.push(groups_[r].start);
        failures_.push(groups_[r].end);
        failures_.push(groups_[r].info);
    }
    failures_.push(lowest_);
    failures_.push(last < lowest_ ? lowest_ - 1 : last);
    failures_.push(resume_at);
    failures_.push(subject_at);
    return true;
}

// Takes the failure point on top of the stack off it; its groups, active
// range and positions become current.
void matcher::pop_point()
{
    if (failures_.empty())
        return;
    const std::int64_t subject_at = failures_.pop();
    const std::int64_t resume_at = failures_.pop();
    const std::int64_t highest = failures_.pop();
    const std::int64_t lowest = failures_.pop();
    for (std::int64_t r = highest; r >= lowest; --r) {
        groups_[r].info = static_cast<unsigned char>(failures_.pop());
        groups_[r].end = failures_.pop();
        groups_[r].start = failures_.pop();
    }
    lowest_ = lowest;
    highest_ = highest < lowest ? no_highest_group : highest;
    if (lowest > highest)
        lowest_ = no_lowest_group;
    p_ = resume_at;
    if (subject_at != none)
        d_ = subject_at;
}

// Items above the newest failure point: counter and group records.
std::size_t matcher::newest_point_depth() const
{
    std::size_t depth = 0;
    while (depth < failures_.size() && failures_.from_top(depth) < none)
        depth += failures_.from_top(depth) == counter_mark ? counter_items : group_items;
    return depth;
}

// Drops the newest failure point without restoring anything from it; the
// records above it stay, as they still undo later changes. The groups it
// saved become records unless the point below saves them or has them
// recorded, so backtracking to that point still undoes their changes.
bool matcher::drop_newest_point()
{
    const std::size_t depth = newest_point_depth();
    if (depth + point_items > failures_.size())
        return true;
    const std::int64_t highest = failures_.from_top(depth + 2);
    const std::int64_t lowest = failures_.from_top(depth + 3);
    const std::size_t groups = highest >= lowest ? static_cast<std::size_t>(highest - lowest + 1) : 0;
    if (groups == 0) {
        if (depth == 0)
            failures_.drop(point_items);
        else
            failures_.erase(depth, point_items);
        return true;
    }
    return drop_point_with_groups(depth, lowest, groups);
}

bool matcher::drop_point_with_groups(std::size_t depth, std::int64_t lowest, std::size_t groups)
{
    const std::size_t point_size = point_items + groups * items_per_group;
    std::size_t pushed = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::int64_t number = lowest + static_cast<std::int64_t>(g);
        if (group_saved_from(depth + pushed + point_size, number))
            continue;
        // The group's start, end and information, oldest item first.
        const std::size_t item = depth + pushed + point_items + (groups - 1 - g) * items_per_group;
        if (!push_group_record(number, failures_.from_top(item + 2), failures_.from_top(item + 1),
                               failures_.from_top(item)))
            return false;
        pushed += group_items;
    }
    if (depth + pushed == 0)
        failures_.drop(point_size);
    else
        failures_.erase(depth + pushed, point_size);
    return true;
}

bool matcher::count_saved_since_newest_point(std::int64_t place) const
{
    std::size_t depth = 0;
    while (depth < failures_.size()) {
        const std::int64_t mark = failures_.from_top(depth);
        if (mark == counter_mark && failures_.from_top(depth + 1) == place)
            return true;
        if (mark == counter_mark)
            depth += counter_items;
        else if (mark == group_mark)
            depth += group_items;
        else
            break;
    }
    return false;
}

// Whether the newest failure point saves group `number` or a record of it
// lies above that point.
bool matcher::group_saved(std::int64_t number) const { return group_saved_from(0, number); }

// The same for the failure point below the records from `depth` items under
// the top; true when there is none, as nothing would restore the group.
bool matcher::group_saved_from(std::size_t depth, std::int64_t number) const
{
    while (depth < failures_.size() && failures_.from_top(depth) < none) {
        if (failures_.from_top(depth) == group_mark && failures_.from_top(depth + 1) == number)
            return true;
        depth += failures_.from_top(depth) == counter_mark ? counter_items : group_items;
    }
    if (depth + point_items > failures_.size())
        return true;
    return failures_.from_top(depth + 3) <= number && number <= failures_.from_top(depth + 2);
}

bool matcher::push_group_record(std::int64_t number, std::int64_t start, std::int64_t end, std::int64_t info)
{
    if (!failures_.reserve(group_items))
        return false;
    failures_.push(start);
    failures_.push(end);
    failures_.push(info);
    failures_.push(number);
    failures_.push(group_mark);
    return true;
}

// Before a group changes, records it when the newest failure point neither
// saves it nor has a record of it yet, so backtracking to that point sees
// the group as it was.
bool matcher::record_group(std::uint64_t number)
{
    const auto wanted = static_cast<std::int64_t>(number);
    if (group_saved(wanted))
        return true;
    const group_slot& group = groups_[number];
    return push_group_record(wanted, group.start, group.end, group.info);
}

// Writes a count into the program, first recording the old one when a
// failure point could lead back to a state that had it.
bool matcher::store_count(std::int64_t place, int value)
{
    unsigned char* field = program_ + place;
    const int old = read_int16(field);
    if (old == value)
        return true;
    if (!failures_.empty() && !count_saved_since_newest_point(place)) {
        if (!failures_.reserve(counter_items))
            return false;
        failures_.push(old);
        failures_.push(place);
        failures_.push(counter_mark);
    }
    write_int16(field, value);
    return true;
}

void matcher::undo_records()
{
    // A failure point ends with a subject position, a record with its mark.
    while (!failures_.empty() && failures_.top() < none) {
        const std::int64_t mark = failures_.top();
        if (mark == counter_mark) {
            failures_.pop();
            const std::int64_t place = failures_.pop();
            write_int16(program_ + place, static_cast<int>(failures_.pop()));
        } else if (mark == group_mark) {
            failures_.pop();
            group_slot& group = groups_[failures_.pop()];
            group.info = static_cast<unsigned char>(failures_.pop());
            group.end = failures_.pop();
            group.start = failures_.pop();
        } else {
            return;
        }
    }
}

bool matcher::backtrack()
{
    arrival_ = arrival_plain;
    for (;;) {
        undo_records();
        if (failures_.empty())
            return false;
        pop_point();
        if (p_ == none)
            continue;  // a dummy point
        if (p_ >= end_)
            return true;
        const unsigned char op = program_[p_];
        const bool loop_end = op == op_jump || op == op_maybe_pop_jump || op == op_pop_failure_jump;
        if ((loop_end || op == op_count_jump) && read_int16(program_ + p_ + 1) < 0) {
            const std::int64_t target = jump_target(program_, p_);
            const unsigned char loop_head = loop_end ? op_push_failure : op_count_down;
            if (target >= 0 && target < end_ && program_[target] == loop_head)
                continue;  // resuming would only re-enter a loop that already ended
        }
        return true;
    }
}

// Whether the state at the failure push at `at` is new to this call, once
// the call has worked long enough for the memo to pay. The state is the
// push, the subject position, what the next group start learns of its
// iteration, the counts, for every active group whether it has matched
// nothing yet and how its iteration began, and the spans of the groups that
// back-references read.
bool matcher::first_visit(std::int64_t at)
{
    try {
        if (state_.memo == nullptr) {
            state_.memo = std::make_unique<visit_memo>();
            visit_memo& memo = *state_.memo;
            memo.prepare(program_, end_, tracked_);
            memo.set_words_per_key(1 + (memo.count_places().size() + 3) / 4 + (tracked_ + 15) / 16 +
                                   memo.referenced_groups().size());
        }
        visit_memo& memo = *state_.memo;
        return !memo.usable() || memo.insert(state_key(at, memo));
    } catch (const std::bad_alloc&) {
        // Without the memory the visit is simply not remembered.
        return true;
    }
}

const std::uint64_t* matcher::state_key(std::int64_t at, visit_memo& memo) const
{
    std::vector<std::uint64_t>& key = memo.key;
    std::fill(key.begin(), key.end(), 0);
    std::size_t w = 0;
    key[w++] = static_cast<std::uint64_t>(at) << 34 | std::uint64_t{arrival_} << 32 | static_cast<std::uint64_t>(d_);
    const std::vector<std::int64_t>& places = memo.count_places();
    for (std::size_t i = 0; i < places.size(); ++i)
        key[w + i / 4] |= std::uint64_t{static_cast<std::uint16_t>(read_int16(program_ + places[i]))} << (16 * (i % 4));
    w += (places.size() + 3) / 4;
    for (std::uint64_t r = 1; r <= tracked_; ++r) {
        const group_slot& group = groups_[r];
        if (!group.has(info_active))
            continue;
        const std::uint64_t code = 1 | (group.start == d_ ? 2 : 0) | (group.has(info_repeated_iteration) ? 4 : 0) |
                                   (group.has(info_required_iteration) ? 8 : 0);
        key[w + (r - 1) / 16] |= code << (4 * ((r - 1) % 16));
    }
    w += (tracked_ + 15) / 16;
    for (const std::uint64_t r : memo.referenced_groups())
        key[w++] =
            static_cast<std::uint64_t>(groups_[r].start + 1) << 32 | static_cast<std::uint64_t>(groups_[r].end + 1);
    return key.data();
}

matcher::step matcher::push_failure(std::int64_t target, std::int64_t after)
{
    // Before a repeated group, save it and its inner groups too, so
    // backtracking into the loop restores their positions.
    std::int64_t q = after;
    while (q < end_ && program_[q] == op_nop)
        ++q;
    if (q + 3 <= end_ && program_[q] == op_group_start) {
        const std::int64_t number = program_[q + 1];
        highest_ = std::min<std::int64_t>(number + program_[q + 2], static_cast<std::int64_t>(tracked_));
        if (lowest_ == no_lowest_group)
            lowest_ = number;
    } else {
        arrival_ = arrival_plain;
    }
    return push_point(target, d_) ? step::next : step::out_of_room;
}

// A loop over one single-byte test whose end already drops its failure
// point runs in place: each iteration would push a point and drop it again,
// and the failing test would resume after the loop with what the last
// iteration left. Returns false for any other loop.
bool matcher::run_byte_loop(std::int64_t target)
{
    const std::int64_t head = p_;
    const std::int64_t body = head + jump_size;
    const std::int64_t loop_end = target - jump_size;
    if (loop_end <= body || target > end_ || program_[loop_end] != op_pop_failure_jump ||
        jump_target(program_, loop_end) != head)
        return false;
    if (!is_single_byte_test(program_ + body, loop_end - body) ||
        body + instruction_length(program_ + body, loop_end - body) != loop_end)
        return false;
    const std::int64_t from = d_;
    while (!at_stop() && loop_body_matches(pattern_, program_ + body, translated(subject_.at(d_))))
        ++d_;
    work_left_ -= d_ - from;
    p_ = target;
    return true;
}

matcher::step matcher::group_start()
{
    const unsigned number = program_[p_ + 1];
    if (number == 0 || number > tracked_) {
        arrival_ = arrival_plain;
        p_ += 3;
        return step::next;
    }
    if (!save_group(number))
        return step::out_of_room;
    group_slot& group = groups_[number];
    group.start = d_;
    group.set(info_active, true);
    group.set(info_repeated_iteration, (arrival_ & arrival_repeat) != 0);
    group.set(info_required_iteration, (arrival_ & arrival_required) != 0);
    arrival_ = arrival_plain;
    highest_ = number;
    if (lowest_ == no_lowest_group)
        lowest_ = number;
    p_ += 3;
    return step::next;
}

// The head of the loop whose end is the backward jump at `p_` and whose body
// is exactly group `number`, or none.
std::int64_t matcher::loop_head_of_group(unsigned number) const
{
    if (p_ + jump_size > end_)
        return none;
    const unsigned char op = program_[p_];
    if (op != op_jump && op != op_maybe_pop_jump && op != op_pop_failure_jump && op != op_dummy_failure_jump &&
        op != op_count_jump)
        return none;
    if (read_int16(program_ + p_ + 1) >= 0)
        return none;
    const std::int64_t head = jump_target(program_, p_);
    if (head < 0 || head + jump_size > end_)
        return none;
    std::int64_t body = head + jump_size;
    if (program_[head] == op_count_down)
        body = head + counter_size;
    else if (program_[head] != op_push_failure)
        return none;
    if (body + 2 > end_ || program_[body] != op_group_start || program_[body + 1] != number)
        return none;
    return head;
}

matcher::step matcher::group_end()
{
    const unsigned number = program_[p_ + 1];
    p_ += 3;
    if (number == 0 || number > tracked_)
        return step::next;
    if (!save_group(number))
        return step::out_of_room;
    group_slot& group = groups_[number];
    group.end = d_;
    group.set(info_active, false);
    std::int64_t below = static_cast<std::int64_t>(number) - 1;
    while (below > 0 && !groups_[below].has(info_active))
        --below;
    if (below <= 0 || below < lowest_) {
        lowest_ = no_lowest_group;
        highest_ = no_highest_group;
    } else {
        highest_ = below;
    }

    // An iteration of a repeated group that matched nothing: one the count
    // requires goes on; a first one ends the loop, the group set to the empty
    // text; a later one is no way to match, as it would only repeat the
    // position the loop reached before it.
    if (group.start != d_ || group.has(info_required_iteration))
        return step::next;
    const std::int64_t head = loop_head_of_group(number);
    if (head == none)
        return step::next;
    if (group.has(info_repeated_iteration))
        return step::fail;
    if (!push_point(jump_target(program_, head), d_))
        return step::out_of_room;
    return step::fail;
}

// Whether the instruction at `loop_end` jumps back to the head of a loop
// whose body is just the instruction at `body`.
bool matcher::loop_over_instruction_ends_at(std::int64_t body, std::int64_t loop_end) const
{
    if (loop_end + jump_size > end_ || read_int16(program_ + loop_end + 1) >= 0)
        return false;
    const unsigned char op = program_[loop_end];
    if (op != op_jump && op != op_maybe_pop_jump && op != op_pop_failure_jump && op != op_count_jump)
        return false;
    const std::int64_t head = jump_target(program_, loop_end);
    if (head < 0 || head >= end_)
        return false;
    if (program_[head] == op_push_failure)
        return head + jump_size == body;
    return program_[head] == op_count_down && head + counter_size == body;
}

matcher::step matcher::back_reference()
{
    const unsigned number = program_[p_ + 1];
    if (number == 0 || number > tracked_)
        return step::fail;
    const group_slot& group = groups_[number];
    if (group.start == unset_position || group.end == unset_position || group.end < group.start)
        return step::fail;
    const std::int64_t length = group.end - group.start;
    const bool required = (arrival_ & arrival_required) != 0;
    arrival_ = arrival_plain;
    // A repeated back-reference to an empty text: a pass the loop does not
    // require is no way to match, as it would only repeat the position.
    if (length == 0 && !required && loop_over_instruction_ends_at(p_, p_ + 2))
        return step::fail;
    for (std::int64_t i = 0; i < length; ++i) {
        if (d_ + i >= subject_.stop)
            return step::fail;
        if (translated(subject_.at(group.start + i)) != translated(subject_.at(d_ + i)))
            return step::fail;
    }
    d_ += length;
    p_ += 2;
    return step::next;
}

matcher::step matcher::loop_end()
{
    const bool pop = loop_never_gives_back(program_, end_, p_, pattern_.anchors_at_newline);
    program_[p_] = pop ? op_pop_failure_jump : op_jump;
    if (leave_empty_iteration())
        return step::next;
    if (pop && !drop_newest_point())
        return step::out_of_room;
    jump_back(jump_target(program_, p_));
    return step::next;
}

// Jumps to `target`; a jump back to the head of a loop over a group starts
// another iteration.
void matcher::jump_back(std::int64_t target)
{
    if (target < p_)
        arrival_ = arrival_repeat;  // the head forgets it unless a group follows
    p_ = target;
}

// At a loop end jumping back to its failure push: when the newest failure
// point is that push's own and the subject position has not moved since, the
// iteration matched nothing and another one would repeat it for ever, so the
// loop is left the way backtracking into that point leaves it.
bool matcher::leave_empty_iteration()
{
    if (read_int16(program_ + p_ + 1) >= 0 || failures_.empty())
        return false;
    // The newest point's subject position, checked first, rarely matches.
    const std::size_t depth = newest_point_depth();
    if (failures_.size() < depth + point_items || failures_.from_top(depth) != d_)
        return false;
    const std::int64_t head = jump_target(program_, p_);
    if (head < 0 || head + jump_size > end_ || program_[head] != op_push_failure ||
        body_ends_empty_passes(head + jump_size))
        return false;
    if (failures_.from_top(depth + 1) != jump_target(program_, head))
        return false;
    undo_records();
    pop_point();
    return true;
}

// The same for a counted loop past its required iterations: the counter
// at its head pushed the failure point that leaves the loop.
bool matcher::leave_empty_counted_iteration()
{
    if (read_int16(program_ + p_ + 1) >= 0 || failures_.empty())
        return false;
    const std::size_t depth = newest_point_depth();
    if (failures_.size() < depth + point_items || failures_.from_top(depth) != d_)
        return false;
    const std::int64_t head = jump_target(program_, p_);
    if (head < 0 || head + counter_size > end_ || program_[head] != op_count_down ||
        read_int16(program_ + head + 3) != 0 || body_ends_empty_passes(head + counter_size))
        return false;
    if (failures_.from_top(depth + 1) != jump_target(program_, head))
        return false;
    undo_records();
    pop_point();
    return true;
}

matcher::step matcher::execute()
{
    unsigned char* at = program_ + p_;
    switch (at[0]) {
    case op_nop:
        ++p_;
        return step::next;
    case op_succeed:
        return step::succeed;
    case op_exact: {
        const std::int64_t count = at[1];
        for (std::int64_t i = 0; i < count; ++i) {
            if (d_ + i >= subject_.stop || translated(subject_.at(d_ + i)) != at[2 + i])
                return step::fail;
        }
        d_ += count;
        p_ += 2 + count;
        return step::next;
    }
    case op_any: {
        if (at_stop())
            return step::fail;
        const unsigned char c = translated(subject_.at(d_));
        if (c == '\n' && !(pattern_.syntax_bits & regex_syntax::dot_matches_newline))
            return step::fail;
        if (c == '\0' && (pattern_.syntax_bits & regex_syntax::dot_not_null))
            return step::fail;
        ++d_;
        ++p_;
        return step::next;
    }
    case op_set:
    case op_not_set:
        if (at_stop() || !set_matches(at, translated(subject_.at(d_))))
            return step::fail;
        ++d_;
        p_ += 2 + at[1];
        return step::next;
    case op_group_start:
        return group_start();
    case op_group_end:
        return group_end();
    case op_backref:
        return back_reference();
    case op_line_start: {
        const bool ok =
            d_ == 0 ? !pattern_.not_at_line_start : pattern_.anchors_at_newline && subject_.at(d_ - 1) == '\n';
        ++p_;
        return ok ? step::next : step::fail;
    }
    case op_line_end: {
        const bool ok = at_stop() ? !pattern_.not_at_line_end : pattern_.anchors_at_newline && subject_.at(d_) == '\n';
        ++p_;
        return ok ? step::next : step::fail;
    }
    case op_buffer_start:
        ++p_;
        return d_ == 0 ? step::next : step::fail;
    case op_buffer_end:
        ++p_;
        return at_stop() ? step::next : step::fail;
    case op_jump:
        if (leave_empty_iteration())
            return step::next;
        jump_back(jump_target(program_, p_));
        return step::next;
    case op_jump_past_alternative:
        p_ = jump_target(program_, p_);
        return step::next;
    case op_push_failure: {
        const std::int64_t target = jump_target(program_, p_);
        if (run_byte_loop(target)) {
            arrival_ = arrival_plain;
            return step::next;
        }
        if (memo_engaged() && !first_visit(p_))
            return step::fail;
        p_ += jump_size;
        return push_failure(target, p_);
    }
    case op_push_failure_keep_position:
        arrival_ = arrival_plain;
        if (!push_point(jump_target(program_, p_), none))
            return step::out_of_room;
        p_ += jump_size;
        return step::next;
    case op_pop_failure_jump:
        if (leave_empty_iteration())
            return step::next;
        if (!drop_newest_point())
            return step::out_of_room;
        jump_back(jump_target(program_, p_));
        return step::next;
    case op_maybe_pop_jump:
        return loop_end();
    case op_dummy_failure_jump:
        // The entry of a loop that must run once: its first pass is required.
        if (!push_point(none, none))
            return step::out_of_room;
        p_ = jump_target(program_, p_);
        arrival_ = body_ends_empty_passes(p_) ? arrival_required : arrival_plain;
        return step::next;
    case op_push_dummy_failure:
        if (!push_point(none, none))
            return step::out_of_room;
        ++p_;
        return step::next;
    case op_count_down: {
        const int count = read_int16(at + 3);
        p_ += counter_size;
        if (count > 0)
            arrival_ = body_ends_empty_passes(p_) ? arrival_ | arrival_required : arrival_plain;
        if (count > 0)
            return store_count(p_ - 2, count - 1) ? step::next : step::out_of_room;
        if (memo_engaged() && !first_visit(p_ - counter_size))
            return step::fail;
        return push_failure(jump_target(program_, p_ - counter_size), p_);
    }
    case op_count_jump: {
        const int count = read_int16(at + 3);
        if (count == 0) {
            p_ += counter_size;
            return step::next;
        }
        if (leave_empty_counted_iteration())
            return step::next;
        if (!store_count(p_ + 3, count - 1))
            return step::out_of_room;
        jump_back(jump_target(program_, p_));
        return step::next;
    }
    case op_set_count: {
        const std::int64_t place = jump_target(program_, p_);
        if (place < 0 || place + 2 > end_)
            return step::out_of_room;
        if (!store_count(place, read_int16(at + 3)))
            return step::out_of_room;
        p_ += counter_size;
        return step::next;
    }
    case op_word_char:
    case op_not_word_char:
        if (at_stop() || word_at(d_) != (at[0] == op_word_char))
            return step::fail;
        ++d_;
        ++p_;
        return step::next;
    case op_word_start:
        ++p_;
        return !at_stop() && word_at(d_) && (d_ == 0 || !word_at(d_ - 1)) ? step::next : step::fail;
    case op_word_end:
        ++p_;
        return d_ > 0 && word_at(d_ - 1) && (at_stop() || !word_at(d_)) ? step::next : step::fail;
    case op_word_boundary:
        ++p_;
        return word_boundary() ? step::next : step::fail;
    case op_not_word_boundary:
        ++p_;
        return word_boundary() ? step::fail : step::next;
    default:
        return step::out_of_room;  // not a program of this engine
    }
}

}  // namespace

bool make_subject_view(const char* first, int first_size, const char* second, int second_size, int stop,
                       subject_view* view)
{
    if (first_size < 0 || second_size < 0)
        return false;
    if (second_size == 0 && first_size > 0) {
        second = first;
        second_size = first_size;
        first = nullptr;
        first_size = 0;
    }
    view->first = reinterpret_cast<const unsigned char*>(first);
    view->first_size = first_size;
    view->second = reinterpret_cast<const unsigned char*>(second);
    view->second_size = second_size;
    view->stop = std::clamp<std::int64_t>(stop, 0, view->total());
    return true;
}

std::int64_t run_matcher(regex_pattern& pattern, const subject_view& subject, std::int64_t position,
                         match_registers* registers, match_state& state)
{
    if (position < 0 || position > subject.total() || position > subject.stop)
        return -1;
    if (!state.prepare(pattern.re_nsub))
        return -2;
    matcher attempt(pattern, subject, state);
    return attempt.run(position, registers);
}

int regex_match_internal(regex_pattern* pattern, const char* first, int first_size, const char* second, int second_size,
                         int position, match_registers* registers, int stop)
{
    subject_view subject{};
    if (!make_subject_view(first, first_size, second, second_size, stop, &subject))
        return -1;
    match_state state;
    state.start_call(subject.stop - position);
    return static_cast<int>(run_matcher(*pattern, subject, position, registers, state));
}

int regex_match_two(regex_pattern* pattern, const char* first, int first_size, const char* second, int second_size,
                    int position, match_registers* registers, int stop)
{
    return regex_match_internal(pattern, first, first_size, second, second_size, position, registers, stop);
}
