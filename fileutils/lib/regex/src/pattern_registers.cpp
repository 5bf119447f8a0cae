// Pruning the state log to the nodes that lead to the accepted end, and
// assigning group spans along the preferred path.
#include "pattern_search.h"

#include "fileutils/pattern.h"

#include <algorithm>
#include <vector>

namespace {

// Adds to a set the logged nodes that reach it without input.
automaton_state* sifted_state(match_context& match, std::int64_t position, node_set& set)
{
    // Null marks a position that no path to the end passes; sift tests for it at position 0.
    if (set.empty())
        return nullptr;
    pattern_automaton& dfa = *match.automaton;
    const automaton_state* logged = match.state_log[static_cast<std::size_t>(position)];
    if (logged) {
        // The inverse closures give each node that could lead here without input; the intersection
        // keeps those the forward pass had really logged at this position.
        node_set reaching;
        for (node_index n : set.elements)
            node_set_merge(reaching, dfa.inverse_closures[static_cast<std::size_t>(n)]);
        node_set_add_intersection(set, logged->nodes, reaching);
    }
    return state_acquire(dfa, set);
}

// Keeps in the log only what lies on a path to (last node, end).
int sift(match_context& match)
{
    pattern_automaton& dfa = *match.automaton;
    const std::int64_t end = match.match_last;
    // Filled apart from the log, which still has to be read in its unpruned form for the lower
    // positions.
    std::vector<automaton_state*> sifted(static_cast<std::size_t>(end) + 1, nullptr);
    auto at = [&](std::int64_t position) -> automaton_state*& { return sifted[static_cast<std::size_t>(position)]; };
    // Every end node that accepts there: a group closed empty before an
    // anchor leads to a copy of the end node that carries its condition.
    node_set last;
    const automaton_state* final_state = match.state_log[static_cast<std::size_t>(end)];
    for (node_index n : final_state->nodes.elements)
        if (pattern_ends_match(match, n, end))
            node_set_insert(last, n);
    at(end) = sifted_state(match, end, last);
    // Runs backwards, so the places a node's input leads to are settled before the node is judged:
    // it stays only if its successor survived there.
    for (std::int64_t i = end; i > 0; --i) {
        const automaton_state* logged = match.state_log[static_cast<std::size_t>(i - 1)];
        if (!logged)
            continue;
        node_set entering;
        for (node_index n : logged->non_epsilon_nodes.elements) {
            const node_index next = dfa.next_of[static_cast<std::size_t>(n)];
            std::int64_t length = 0;
            if (dfa.nodes[static_cast<std::size_t>(n)].accepts_multibyte)
                length = node_accepts_multibyte(dfa, n, match.input, i - 1);
            // A longer character skips positions: a node at 4 that takes 3 bytes needs its
            // successor at 7. The bound comes first, as `sifted` ends at the match end.
            if (length > 1) {
                if (i - 1 + length <= end && state_contains(at(i - 1 + length), next))
                    node_set_insert(entering, n);
                continue;
            }
            if (node_accepts_byte(match, n, i - 1) && state_contains(at(i), next))
                node_set_insert(entering, n);
        }
        at(i - 1) = sifted_state(match, i - 1, entering);
    }
    // The start cannot reach this end. The log has not been touched at this point.
    if (!at(0))
        return REG_NOMATCH;
    // Replaces only the entries from 0 to the match end; those after it keep their unpruned
    // states.
    std::copy(sifted.begin(), sifted.end(), match.state_log.begin());
    return PATTERN_OK;
}

// Walks the pruned log from the start and fills the group spans;
// PATTERN_WALK_STUCK when the walk cannot reach the end node.
int assign_registers(match_context& match, std::size_t span_count, match_span* out)
{
    pattern_automaton& dfa = *match.automaton;
    const std::int64_t end = match.match_last;
    // Worked on in a local copy and handed out only on success, so a walk that gets stuck leaves
    // the caller's spans as they were. Needs room for at least the whole match.
    std::vector<match_span> spans(span_count, match_span{-1, -1});
    spans[0] = match_span{0, end};
    previous_spans previous;
    pattern_reset_previous(dfa, previous);
    node_set passed;
    node_index node = dfa.first_node;
    std::int64_t position = 0;
    std::int64_t steps_here = 0;
    // Bounds the steps taken without input, so a loop of empty passes ends: with 10 nodes the 23rd
    // step at one position gives up.
    const std::int64_t step_limit = 2 * dfa.node_count() + 2;
    while (position <= end) {
        pattern_update_spans(dfa, node, position, spans, previous);
        if (pattern_ends_match(match, node, position)) {
            for (std::size_t i = 0; i < span_count; ++i)
                out[i] = spans[i];
            return PATTERN_OK;
        }
        if (++steps_here > step_limit)
            return PATTERN_WALK_STUCK;
        const automaton_state* here = match.state_log[static_cast<std::size_t>(position)];
        const automaton_node& token = dfa.nodes[static_cast<std::size_t>(node)];
        if (is_epsilon_kind(token.kind)) {
            node_set_insert(passed, node);
            const node_set& dests = dfa.epsilon_dests[static_cast<std::size_t>(node)];
            node_index chosen = -1;
            node_index second = -1;
            for (node_index d : dests.elements) {
                if (!state_contains(here, d))
                    continue;
                if (chosen < 0)
                    chosen = d;
                else if (second < 0)
                    second = d;
            }
            if (chosen < 0)
                return PATTERN_WALK_STUCK;
            // The first surviving destination is preferred. If it was already passed at this
            // position, the loop came round without taking input, and the second one leads out of
            // it.
            if (second >= 0 && node_set_contains(passed, chosen))
                chosen = second;
            node = chosen;
            continue;
        }
        std::int64_t length = 0;
        if (token.accepts_multibyte)
            length = node_accepts_multibyte(dfa, node, match.input, position);
        // No multibyte match, so the node must take the single byte here.
        if (length == 0) {
            if (!node_accepts_byte(match, node, position))
                return PATTERN_WALK_STUCK;
            length = 1;
        }
        position += length;
        node = dfa.next_of[static_cast<std::size_t>(node)];
        if (node < 0)
            return PATTERN_WALK_STUCK;
        // Both guards count per position: once input is consumed, passing the same node again is
        // progress.
        passed.elements.clear();
        steps_here = 0;
    }
    return PATTERN_WALK_STUCK;
}

}  // namespace

bool pattern_ends_match(const match_context& match, node_index node, std::int64_t position)
{
    if (position != match.match_last)
        return false;
    if (node == match.last_node)
        return true;
    const automaton_node& token = match.automaton->nodes[static_cast<std::size_t>(node)];
    // Another end node counts only if the log holds it here and its condition fits the context at
    // the match end.
    return token.kind == TOK_END && state_contains(match.state_log[static_cast<std::size_t>(position)], node) &&
           next_conditions_hold(token.constraint, match.context_at(position));
}

void pattern_update_spans(const pattern_automaton& dfa, node_index n, std::int64_t position,
                          std::vector<match_span>& spans, previous_spans& previous)
{
    const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
    if (node.kind != TOK_GROUP_OPEN && node.kind != TOK_GROUP_CLOSE)
        return;
    const std::size_t g = static_cast<std::size_t>(node.operand.group);
    // Span 0 is the whole match, so group 0 reports in span 1.
    const std::size_t s = g + 1;
    if (s >= spans.size())
        return;
    // The spans of the group and those nested in it as its pass began.
    const std::size_t saved = dfa.pass_save_offsets[g];
    // Cut to the spans asked for: with four spans, group 2 has s = 3 and room for one, however
    // many groups are nested in it.
    const std::size_t width = std::min(dfa.pass_save_offsets[g + 1] - saved, spans.size() - s);
    match_span* kept = previous.elements + saved;
    if (node.kind == TOK_GROUP_OPEN) {
        // Must save before the next line overwrites the group's span with the new start.
        if (node.optional_group)
            std::copy_n(spans.begin() + static_cast<std::ptrdiff_t>(s), width, kept);
        spans[s] = match_span{position, -1};
        return;
    }
    // Every pass counts but an empty one of an optional repetition after a
    // completed pass: that leaves the spans as they were before it.
    if (spans[s].start == position && node.optional_group && width > 0 && kept[0].end != -1)
        std::copy_n(kept, width, spans.begin() + static_cast<std::ptrdiff_t>(s));
    else
        spans[s].end = position;
    // What a finished pass began with matters no more.
    std::fill_n(kept, width, match_span{-1, -1});
}

void pattern_reset_previous(const pattern_automaton& dfa, previous_spans& previous)
{
    // The offsets are running sums, so the last one is the size of the shared array; without
    // groups there are none.
    const std::size_t total = dfa.pass_save_offsets.empty() ? 0 : dfa.pass_save_offsets.back();
    if (!growable_array_resize(previous, total))
        throw std::bad_alloc{};
    // An end of -1 is what pattern_update_spans takes for "no completed pass", so the slots must
    // be filled before a walk begins.
    std::fill_n(previous.elements, total, match_span{-1, -1});
}

int pattern_prune_and_assign(match_context& match, const pattern_buffer&, std::size_t span_count, match_span* spans,
                             bool prune, bool assign)
{
    // Pruning comes first because the walk picks its way by what is left in the log. When it
    // fails, the spans are not written.
    if (prune) {
        int err = sift(match);
        if (err)
            return err;
    }
    if (span_count == 0)
        return PATTERN_OK;
    // Set before the walk, so they are what the caller finds if it gets stuck: the whole match
    // known, the groups unset.
    for (std::size_t i = 1; i < span_count; ++i)
        spans[i] = match_span{-1, -1};
    spans[0] = match_span{0, match.match_last};
    if (!assign)
        return PATTERN_OK;
    return assign_registers(match, span_count, spans);
}
