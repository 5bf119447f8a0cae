// The span walk over a pruned log that may go back to an earlier choice:
// needed where back-references decide which path is possible.
#include "pattern_search.h"

#include "fileutils/pattern.h"
#include "path_memo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <vector>

namespace {

// Memory of the paths waiting on the fail stack, and of the points walked.
constexpr std::size_t WALK_BYTES = std::size_t{16} << 20;
// Open choices a probing walk keeps.
constexpr std::size_t PROBE_CHOICES = 64;

struct walk_point {
    std::int64_t position;
    node_index node;
    std::vector<match_span> spans;
    previous_spans previous;
    node_set passed;

    std::size_t bytes() const
    {
        return sizeof(*this) + (spans.size() + previous.count) * sizeof(match_span) +
               passed.elements.size() * sizeof(node_index);
    }
    // Copies another point into this one's storage.
    void assign(const walk_point& other)
    {
        position = other.position;
        node = other.node;
        spans.assign(other.spans.begin(), other.spans.end());
        previous = other.previous;
        passed.elements.assign(other.passed.elements.begin(), other.passed.elements.end());
    }
};

// The open choices of a walk, last first. Popped points keep their storage
// for the next ones. With a capacity, the oldest choice makes way for a
// new one.
class choice_stack {
public:
    void reset(std::size_t capacity)
    {
        capacity_ = capacity;
        first_ = count_ = 0;
        bytes_ = 0;
        dropped_ = false;
    }
    bool empty() const { return count_ == 0; }
    bool dropped() const { return dropped_; }
    std::size_t bytes() const { return bytes_; }

    void push(const walk_point& point, node_index node)
    {
        if (capacity_ && count_ == capacity_) {
            bytes_ -= at(0).bytes();
            first_ = (first_ + 1) % capacity_;
            --count_;
            dropped_ = true;
        }
        if (first_ + count_ >= points_.size())
            points_.emplace_back();
        walk_point& slot = at(count_++);
        slot.assign(point);
        slot.node = node;
        bytes_ += slot.bytes();
    }
    void pop_into(walk_point& point)
    {
        walk_point& top = at(--count_);
        bytes_ -= top.bytes();
        point.assign(top);
    }

private:
    walk_point& at(std::size_t i) { return points_[capacity_ ? (first_ + i) % capacity_ : i]; }

    std::vector<walk_point> points_;
    std::size_t capacity_ = 0;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
    bool dropped_ = false;
};

// Storage of the walks of one thread, kept from one candidate to the next.
struct walk_scratch {
    choice_stack fails;
    path_memo walked{WALK_BYTES};
    walk_point point;
    std::vector<match_span> best;
};

walk_scratch& thread_scratch()
{
    thread_local walk_scratch scratch;
    return scratch;
}

// Adds the point's node to the epsilon nodes passed at its position.
void pass_node(walk_point& w)
{
    std::vector<node_index>& passed = w.passed.elements;
    if (passed.empty() || passed.back() < w.node)
        passed.push_back(w.node);
    else
        node_set_insert(w.passed, w.node);
}

// Converts the window up to a position when it does not reach it yet.
void make_readable(match_context& match, std::int64_t position)
{
    const pattern_input& input = match.input;
    if (position >= input.valid_length && input.valid_length < input.logical_length &&
        pattern_ensure_window(match, position) != PATTERN_OK)
        throw std::bad_alloc{};
}

// Length of the repeated span's text at the position, or -1 when the span
// is unset or the subject does not repeat it.
[[gnu::always_inline]] inline std::int64_t backref_length(match_context& match, const std::vector<match_span>& spans,
                                                          std::int64_t group, std::int64_t position, std::int64_t end)
{
    const std::size_t s = static_cast<std::size_t>(group) + 1;
    if (s >= spans.size())
        return -1;
    const match_span span = spans[s];
    if (span.start < 0 || span.end < span.start)
        return -1;
    // Past the match end the window may hold no converted text.
    const std::int64_t length = span.end - span.start;
    if (position + length > end)
        return -1;
    make_readable(match, position + length);
    const unsigned char* text = match.input.converted;
    if (length > 0 &&
        (text[span.start] != text[position] || (length > 1 && std::memcmp(text + span.start + 1, text + position + 1,
                                                                          static_cast<std::size_t>(length - 1)) != 0)))
        return -1;
    return length;
}

// Where a walk may go: over a pruned log to its end, or, with no log (a
// direct walk), to any end up to a bound, wherever the nodes' conditions
// hold.
struct walk_scope {
    std::int64_t bound = 0;
    std::int64_t step_limit = 0;
    // Whether no match can pass the bound; else the first end needs one.
    bool bound_known = true;
};

bool conditions_allow(const match_context& match, node_index n, std::int64_t position)
{
    const pattern_automaton& dfa = *match.automaton;
    if (!dfa.constrained[static_cast<std::size_t>(n)])
        return true;
    return prev_conditions_hold(node_at(dfa, n).constraint, match.context_at(position - 1));
}

template <bool Direct>
bool node_allowed(const match_context& match, const walk_scope& scope, node_index n, std::int64_t position)
{
    if constexpr (Direct)
        return position <= scope.bound && conditions_allow(match, n, position);
    else
        return state_contains(match.state_log[static_cast<std::size_t>(position)], n);
}

// The bytes a node takes as a set; all for nodes that may go on otherwise.
byte_set bytes_taken(const automaton_node& node)
{
    byte_set bytes;
    if (node.kind == TOK_BYTE) {
        bytes.add(node.operand.byte);
    } else if (node.kind == TOK_BYTE_SET) {
        bytes = *node.operand.bytes;
    } else if (node.kind == TOK_END || node.kind == TOK_BACKREF || node.accepts_multibyte || node.kind == TOK_ANY ||
               node.kind == TOK_ANY_UTF8 || node.kind == TOK_CHAR_SET) {
        bytes.invert();
    }
    return bytes;
}

// The byte or byte-set node an epsilon node loops through first, or -1.
node_index loop_body(const pattern_automaton& dfa, node_index n)
{
    const automaton_node& node = node_at(dfa, n);
    const node_set& dests = dfa.epsilon_dests[static_cast<std::size_t>(n)];
    if ((node.kind != TOK_STAR && node.kind != TOK_ALT) || node.constraint || dests.elements.size() != 2)
        return -1;
    const node_index body = dests[0];
    const automaton_node& taker = node_at(dfa, body);
    if ((taker.kind != TOK_BYTE && taker.kind != TOK_BYTE_SET) || taker.constraint || taker.accepts_multibyte ||
        dfa.next_of[static_cast<std::size_t>(body)] != n)
        return -1;
    return body;
}

void make_closure_bytes(pattern_automaton& dfa)
{
    std::vector<byte_set> all(static_cast<std::size_t>(dfa.node_count()));
    std::vector<node_index> loops(all.size());
    std::vector<unsigned char> constrained(all.size());
    for (std::size_t n = 0; n < all.size(); ++n) {
        constrained[n] = dfa.nodes[n].constraint != 0;
        for (node_index m : dfa.closures[n].elements)
            if (!is_epsilon_kind(node_at(dfa, m).kind))
                all[n].unite(bytes_taken(node_at(dfa, m)));
        loops[n] = loop_body(dfa, static_cast<node_index>(n));
    }
    dfa.closure_bytes = std::move(all);
    dfa.loop_bodies = std::move(loops);
    dfa.constrained = std::move(constrained);
}

// The per-node tables of the direct walk, made once per pattern.
const std::vector<byte_set>& closure_bytes(pattern_automaton& dfa)
{
    if (dfa.closure_bytes.size() != static_cast<std::size_t>(dfa.node_count())) [[unlikely]]
        make_closure_bytes(dfa);
    return dfa.closure_bytes;
}

// Whether a direct walk can go on from a node at a position: something in
// its closure takes the byte there, or may go on without one. A way on may
// still fail later; no way means none.
bool way_on(const match_context& match, const std::vector<byte_set>& bytes, node_index n, std::int64_t position)
{
    const byte_set& taken = bytes[static_cast<std::size_t>(n)];
    const unsigned b = position < match.input.logical_length ? match.input.byte_at(position) : 0;
    // Past the text only what takes no byte goes on; those take every byte.
    return taken.contains(b);
}

bool next_allowed(const match_context& match, node_index n, std::int64_t position)
{
    const pattern_automaton& dfa = *match.automaton;
    if (!dfa.constrained[static_cast<std::size_t>(n)])
        return true;
    return next_conditions_hold(node_at(dfa, n).constraint, match.context_at(position));
}

bool plain_taker(const pattern_automaton& dfa, node_index n)
{
    const automaton_node& node = node_at(dfa, n);
    return (node.kind == TOK_BYTE || node.kind == TOK_BYTE_SET) && !dfa.constrained[static_cast<std::size_t>(n)] &&
           !node.accepts_multibyte;
}

// Takes the bytes of a loop like "[a-z]*" from a probing walk's point at
// its epsilon node with nothing passed there, as the walk would one by
// one, keeping the way out where one is open; stops where the loop's node
// takes no byte, for the walk to go on.
int run_loop(match_context& match, const walk_scope& scope, const std::vector<byte_set>& lookahead, choice_stack& fails,
             walk_point& w, std::int64_t& steps)
{
    const pattern_automaton& dfa = *match.automaton;
    const node_index body = dfa.loop_bodies[static_cast<std::size_t>(w.node)];
    const node_index out = dfa.epsilon_dests[static_cast<std::size_t>(w.node)][1];
    const byte_set& taken = lookahead[static_cast<std::size_t>(body)];
    const pattern_input& input = match.input;
    const std::int64_t stop = std::min(scope.bound, input.stop);
    // Runs are kept in subject offsets, which a folded window lacks.
    const bool keep_run = !input.offsets_in_use;
    const std::int64_t origin = input.window_start;
    if (keep_run && match.loop_run_node == w.node && origin + w.position >= match.loop_run_from &&
        origin + w.position < match.loop_run_to && match.loop_run_to - origin <= stop) {
        w.position = match.loop_run_to - origin;
        make_readable(match, w.position + input.max_char_bytes);
        return PATTERN_OK;
    }
    const std::int64_t from = w.position;
    bool way_out = false;
    while (w.position < stop && taken.contains(input.byte_at(w.position))) {
        if (node_allowed<true>(match, scope, out, w.position) && way_on(match, lookahead, out, w.position)) {
            way_out = true;
            pass_node(w);
            fails.push(w, out);
            w.passed.elements.clear();
            if (fails.bytes() > WALK_BYTES)
                return PATTERN_WALK_UNDECIDED;
        }
        steps += 2;
        if (steps > scope.step_limit)
            return PATTERN_WALK_UNDECIDED;
        ++w.position;
        make_readable(match, w.position + input.max_char_bytes);
    }
    // A run cut by the bound may go further for another walk.
    if (keep_run && !way_out && (w.position < stop || stop == input.stop)) {
        match.loop_run_node = w.node;
        match.loop_run_from = origin + from;
        match.loop_run_to = origin + w.position;
    }
    return PATTERN_OK;
}

// Walks from the start in the order of preference, going back to the last
// open choice at a dead end. Over a pruned log the first path to its end
// is the answer. Without one every path is followed, each point once, and
// the first path to the furthest end is kept: the walk stops early at the
// bound, which no match can pass. A probing direct walk remembers no points
// and only the last few open choices: undecided when it needed one it had
// dropped, unless it ended at the bound.
template <bool Direct, bool Probe>
int walk(match_context& match, const walk_scope& scope, std::size_t span_count, match_span* out, bool backtrack)
{
    pattern_automaton& dfa = *match.automaton;
    const std::int64_t end = Direct ? scope.bound : match.match_last;
    const std::vector<byte_set>* lookahead = Direct ? &closure_bytes(dfa) : nullptr;
    const byte_set* lookahead_bytes = lookahead ? lookahead->data() : nullptr;
    const unsigned char* constrained = lookahead ? dfa.constrained.data() : nullptr;
    walk_scratch& scratch = thread_scratch();
    choice_stack& fails = scratch.fails;
    fails.reset(Probe ? PROBE_CHOICES : 0);
    walk_point& w = scratch.point;
    w.position = 0;
    w.node = dfa.first_node;
    w.passed.elements.clear();
    // Spans of every group, so that back-references to unreported groups
    // still repeat what their group matched.
    const std::size_t all_spans = std::max<std::size_t>(span_count, dfa.group_count + 1);
    // Spans past the pattern's groups stay unset: points differ in the others.
    const std::size_t tracked = dfa.group_count + 1;
    w.spans.resize(all_spans);
    std::fill(w.spans.begin(), w.spans.end(), match_span{-1, -1});
    w.spans[0] = match_span{0, Direct ? -1 : end};
    if (dfa.pass_save_offsets.empty() || dfa.pass_save_offsets.back() == 0)
        w.previous.count = 0;
    else
        pattern_reset_previous(dfa, w.previous);
    std::int64_t best_end = -1;
    std::vector<match_span>& best = scratch.best;
    auto resume = [&]() {
        if (fails.empty())
            return false;
        fails.pop_into(w);
        return true;
    };
    auto finish = [&](std::int64_t at, const std::vector<match_span>& spans) {
        for (std::size_t i = 0; i < span_count; ++i)
            out[i] = spans[i];
        if (span_count > 0)
            out[0] = match_span{0, at};
        match.match_last = at;
        return PATTERN_OK;
    };
    // No path left to follow.
    auto exhausted = [&]() -> int {
        if (fails.dropped())
            return PATTERN_WALK_UNDECIDED;
        return best_end >= 0 ? finish(best_end, best) : REG_NOMATCH;
    };
    // Points already walked from: the same point leads the same way again.
    // With no path waiting and every point remembered below its position,
    // the walk can meet none of them again, so they are forgotten.
    path_memo& walked = scratch.walked;
    if (!Probe)
        walked.clear();
    std::int64_t highest_walked = -1;
    // A direct walk's steps go to the work done when it ends; its own
    // limit bounds them.
    std::int64_t steps = 0;
    struct charged_steps {
        match_context& match;
        const std::int64_t& steps;
        ~charged_steps() { match.backtrack_steps += steps; }
    } charge_steps{match, steps};
    while (w.position <= end) {
        if (!Direct)
            pattern_charge_work(match);
        if (Direct) {
            if (++steps > scope.step_limit)
                return PATTERN_WALK_UNDECIDED;
            make_readable(match, w.position + match.input.max_char_bytes);
        }
        if (!Probe && fails.empty() && w.position > highest_walked)
            walked.clear();
        if (!Probe && !walked.insert(w.node, w.position, std::span(w.spans.data(), tracked),
                                     std::span(w.previous.elements, w.previous.count), w.passed)) {
            if (!resume())
                return exhausted();
            continue;
        }
        highest_walked = std::max(highest_walked, w.position);
        const automaton_node& token = node_at(dfa, w.node);
        if (token.kind == TOK_GROUP_OPEN || token.kind == TOK_GROUP_CLOSE) {
            const std::size_t s = static_cast<std::size_t>(token.operand.group) + 1;
            // A group that does not repeat optionally only opens and closes.
            if (token.optional_group || s >= w.spans.size())
                pattern_update_spans(dfa, w.node, w.position, w.spans, w.previous);
            else if (token.kind == TOK_GROUP_OPEN)
                w.spans[s] = match_span{w.position, -1};
            else
                w.spans[s].end = w.position;
        }
        // At an end: done, unless a group is still open and another path is
        // waiting.
        const bool at_end = Direct ? token.kind == TOK_END && next_allowed(match, w.node, w.position)
                                   : pattern_ends_match(match, w.node, w.position);
        if (at_end) {
            const bool open_group = std::any_of(w.spans.begin() + 1, w.spans.end(),
                                                [](const match_span& span) { return span.start >= 0 && span.end < 0; });
            if (!(backtrack && open_group)) {
                if (Direct && !scope.bound_known)
                    return PATTERN_WALK_NEEDS_BOUND;
                if (!Direct || w.position == scope.bound)
                    return finish(w.position, w.spans);
                if (w.position > best_end) {
                    best_end = w.position;
                    best.assign(w.spans.begin(), w.spans.end());
                }
            }
            if (!resume())
                return exhausted();
            continue;
        }
        bool dead = false;
        if (Probe && w.passed.empty() && dfa.loop_bodies[static_cast<std::size_t>(w.node)] >= 0)
            if (int err = run_loop(match, scope, *lookahead, fails, w, steps); err != PATTERN_OK)
                return err;
        if (is_epsilon_kind(token.kind)) {
            pass_node(w);
            node_index chosen = -1;
            node_index second = -1;
            // The byte here, for the direct walk's look ahead.
            const unsigned here =
                Direct && w.position < match.input.logical_length ? match.input.byte_at(w.position) : 0;
            for (node_index d : dfa.epsilon_dests[static_cast<std::size_t>(w.node)].elements) {
                if (Direct) {
                    if (w.position > scope.bound || !lookahead_bytes[d].contains(here) ||
                        (constrained[d] && !conditions_allow(match, d, w.position)))
                        continue;
                } else if (!node_allowed<Direct>(match, scope, d, w.position)) {
                    continue;
                }
                if (chosen < 0)
                    chosen = d;
                else if (second < 0)
                    second = d;
            }
            if (chosen < 0) {
                dead = true;
            } else {
                // A choice already passed here prefers the other way; over a
                // log that holds only ways to the end, the passed one is
                // taken when no other is, and a direct walk comes back to it.
                node_index other_way = second;
                if (second >= 0 && node_set_contains(w.passed, chosen)) {
                    other_way = Direct ? chosen : -1;
                    chosen = second;
                }
                if (other_way >= 0 && backtrack) {
                    fails.push(w, other_way);
                    if (fails.bytes() > WALK_BYTES) {
                        if (Direct)
                            return PATTERN_WALK_UNDECIDED;
                        throw pattern_space_exhausted{};
                    }
                }
                w.node = chosen;
                continue;
            }
        } else if (Direct && !next_allowed(match, w.node, w.position)) {
            dead = true;
        } else {
            std::int64_t length = 0;
            bool consumed = false;
            if (token.kind == TOK_BACKREF) {
                length = backref_length(match, w.spans, token.operand.group, w.position, end);
                if (length < 0) {
                    dead = true;
                } else if (length == 0) {
                    pass_node(w);
                    const node_index dest = dfa.epsilon_dests[static_cast<std::size_t>(w.node)][0];
                    if (!node_allowed<Direct>(match, scope, dest, w.position)) {
                        dead = true;
                    } else {
                        w.node = dest;
                        continue;
                    }
                } else {
                    consumed = true;
                }
            } else if (Direct && w.position >= end) {
                dead = true;
            } else if (Direct && plain_taker(dfa, w.node)) {
                // A byte or byte-set node without conditions: its set decides.
                consumed = w.position < match.input.stop &&
                           (*lookahead)[static_cast<std::size_t>(w.node)].contains(match.input.byte_at(w.position));
                length = 1;
                dead = !consumed;
            } else {
                if (token.accepts_multibyte)
                    length = node_accepts_multibyte(dfa, w.node, match.input, w.position);
                if (length > 0) {
                    consumed = true;
                } else if (node_accepts_byte(match, w.node, w.position)) {
                    length = 1;
                    consumed = true;
                } else {
                    dead = true;
                }
            }
            if (consumed) {
                const node_index next = dfa.next_of[static_cast<std::size_t>(w.node)];
                w.position += length;
                w.node = next;
                w.passed.elements.clear();
                if (next < 0 || w.position > end || !node_allowed<Direct>(match, scope, next, w.position))
                    dead = true;
                else
                    continue;
            }
        }
        if (dead && !resume())
            return exhausted();
    }
    return exhausted();
}

}  // namespace

int pattern_walk_with_backtracking(match_context& match, std::size_t span_count, match_span* out, bool backtrack)
{
    return walk<false, false>(match, walk_scope{}, span_count, out, backtrack);
}

int pattern_walk_directly(match_context& match, std::int64_t bound, bool bound_known, std::int64_t step_limit,
                          std::size_t span_count, match_span* out)
{
    const walk_scope scope{bound, step_limit, bound_known};
    // The path of first choices and the last few others often decide, with
    // no memory of the points walked.
    int result = walk<true, true>(match, scope, span_count, out, true);
    if (result != PATTERN_WALK_UNDECIDED)
        return result;
    try {
        result = walk<true, false>(match, scope, span_count, out, true);
    } catch (const pattern_space_exhausted&) {
        // The walk's memory ran out, not the search's budget.
        if (pattern_work_exhausted(match))
            throw;
        result = PATTERN_WALK_UNDECIDED;
    }
    return result;
}
