// The span walk over a pruned log that may go back to an earlier choice:
// needed where back-references decide which path is possible.
#include "pattern_search.h"

#include "fileutils/pattern.h"
#include "path_memo.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace {

// Memory of the paths waiting on the fail stack, and of the points walked.
constexpr std::size_t WALK_BYTES = std::size_t{16} << 20;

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
};

// Length of the repeated span's text at the position, or -1 when the span
// is unset or the subject does not repeat it.
std::int64_t backref_length(const match_context& match, const std::vector<match_span>& spans, std::int64_t group,
                            std::int64_t position)
{
    const std::size_t s = static_cast<std::size_t>(group) + 1;
    if (s >= spans.size())
        return -1;
    const match_span span = spans[s];
    if (span.start < 0 || span.end < span.start)
        return -1;
    // Past the match end the window may hold no converted text.
    const std::int64_t length = span.end - span.start;
    if (position + length > match.match_last)
        return -1;
    if (std::memcmp(match.input.converted + span.start, match.input.converted + position,
                    static_cast<std::size_t>(length)) != 0)
        return -1;
    return length;
}

// Walks the pruned log from the start in the order of preference, going
// back to the last open choice at a dead end.
}  // namespace

int pattern_walk_with_backtracking(match_context& match, std::size_t span_count, match_span* out, bool backtrack)
{
    pattern_automaton& dfa = *match.automaton;
    const std::int64_t end = match.match_last;
    std::vector<walk_point> fails;
    std::size_t fail_bytes = 0;
    walk_point w{0, dfa.first_node, {}, {}, {}};
    // Spans of every group, so that back-references to unreported groups
    // still repeat what their group matched.
    const std::size_t all_spans = std::max<std::size_t>(span_count, dfa.group_count + 1);
    // Spans past the pattern's groups stay unset: points differ in the others.
    const std::size_t tracked = dfa.group_count + 1;
    w.spans.assign(all_spans, match_span{-1, -1});
    w.spans[0] = match_span{0, end};
    pattern_reset_previous(dfa, w.previous);
    auto resume = [&]() {
        if (fails.empty())
            return false;
        fail_bytes -= fails.back().bytes();
        w = std::move(fails.back());
        fails.pop_back();
        return true;
    };
    // Points already walked from: the same point leads the same way again.
    // With no path waiting and every point remembered below its position,
    // the walk can meet none of them again, so they are forgotten.
    path_memo walked(WALK_BYTES);
    std::int64_t highest_walked = -1;
    while (w.position <= end) {
        pattern_charge_work(match);
        if (fails.empty() && w.position > highest_walked)
            walked.clear();
        if (!walked.insert(w.node, w.position, std::span(w.spans.data(), tracked),
                           std::span(w.previous.elements, w.previous.count), w.passed)) {
            if (!resume())
                return REG_NOMATCH;
            continue;
        }
        highest_walked = std::max(highest_walked, w.position);
        pattern_update_spans(dfa, w.node, w.position, w.spans, w.previous);
        // At the end: done, unless a group is still open and another path is
        // waiting.
        if (pattern_ends_match(match, w.node, w.position)) {
            const bool open_group = std::any_of(w.spans.begin(), w.spans.end(),
                                                [](const match_span& span) { return span.start >= 0 && span.end < 0; });
            if (backtrack && open_group && resume())
                continue;
            for (std::size_t i = 0; i < span_count; ++i)
                out[i] = w.spans[i];
            return PATTERN_OK;
        }
        const automaton_state* here = match.state_log[static_cast<std::size_t>(w.position)];
        const automaton_node& token = node_at(dfa, w.node);
        bool dead = false;
        if (is_epsilon_kind(token.kind)) {
            node_set_insert(w.passed, w.node);
            node_index chosen = -1;
            node_index second = -1;
            for (node_index d : dfa.epsilon_dests[static_cast<std::size_t>(w.node)].elements) {
                if (!state_contains(here, d))
                    continue;
                if (chosen < 0)
                    chosen = d;
                else if (second < 0)
                    second = d;
            }
            if (chosen < 0) {
                dead = true;
            } else {
                if (second >= 0 && node_set_contains(w.passed, chosen)) {
                    chosen = second;
                } else if (second >= 0 && backtrack) {
                    walk_point other{w.position, second, w.spans, w.previous, w.passed};
                    fail_bytes += other.bytes();
                    if (fail_bytes > WALK_BYTES)
                        throw pattern_space_exhausted{};
                    fails.push_back(std::move(other));
                }
                w.node = chosen;
                continue;
            }
        } else {
            std::int64_t length = 0;
            bool consumed = false;
            if (token.kind == TOK_BACKREF) {
                length = backref_length(match, w.spans, token.operand.group, w.position);
                if (length < 0) {
                    dead = true;
                } else if (length == 0) {
                    node_set_insert(w.passed, w.node);
                    const node_index dest = dfa.epsilon_dests[static_cast<std::size_t>(w.node)][0];
                    if (!state_contains(here, dest)) {
                        dead = true;
                    } else {
                        w.node = dest;
                        continue;
                    }
                } else {
                    consumed = true;
                }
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
                if (next < 0 || w.position > end ||
                    !state_contains(match.state_log[static_cast<std::size_t>(w.position)], next))
                    dead = true;
                else
                    continue;
            }
        }
        if (dead && !resume())
            return REG_NOMATCH;
    }
    return REG_NOMATCH;
}
