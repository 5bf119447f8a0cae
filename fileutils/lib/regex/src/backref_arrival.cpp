#include "backref_arrival.h"

#include "automaton_build.h"
#include "pattern_search.h"

#include "fileutils/pattern.h"

#include <algorithm>

namespace {

bool closure_has_boundary(const pattern_automaton& dfa, node_index n, boundary_kind kind, std::int64_t group)
{
    for (node_index m : dfa.closures[static_cast<std::size_t>(n)].elements)
        if (is_boundary(node_at(dfa, m), kind, group))
            return true;
    return false;
}

// The closure of each node, cut at the first boundary of the group: a close
// node is kept, an open node is not.
void restricted_closure(const pattern_automaton& dfa, const node_set& from, boundary_kind kind, std::int64_t group,
                        node_set& out)
{
    std::vector<node_index> stack;
    for (node_index n : from.elements) {
        if (!closure_has_boundary(dfa, n, kind, group)) {
            node_set_merge(out, dfa.closures[static_cast<std::size_t>(n)]);
            continue;
        }
        stack.push_back(n);
        while (!stack.empty()) {
            const node_index m = stack.back();
            stack.pop_back();
            const automaton_node& node = node_at(dfa, m);
            if (is_boundary(node, kind, group)) {
                if (kind == BOUNDARY_CLOSE)
                    node_set_insert(out, m);
                continue;
            }
            if (node_set_contains(out, m))
                continue;
            node_set_insert(out, m);
            const node_set& dests = dfa.epsilon_dests[static_cast<std::size_t>(m)];
            for (std::int64_t i = dests.count(); i-- > 0;)
                stack.push_back(dests[i]);
        }
    }
}

// Whether a node can lead to one of a path's targets: a back-reference to
// the group after a closing, a close node of the group after an opening.
bool leads_to_target(const pattern_automaton& dfa, boundary_kind kind, std::int64_t group, node_index n)
{
    const std::vector<std::uint64_t>& ahead = kind == BOUNDARY_OPEN ? dfa.backref_groups_ahead : dfa.close_groups_ahead;
    return (ahead[static_cast<std::size_t>(n)] & automaton_group_bit(group)) != 0;
}

// Drops the nodes of a path's state that lead to no target.
void keep_leading_nodes(const pattern_automaton& dfa, boundary_kind kind, std::int64_t group, node_set& set)
{
    std::erase_if(set.elements, [&](node_index n) { return !leads_to_target(dfa, kind, group, n); });
}

// Slots all arrival paths of one match may hold before REG_ESPACE.
constexpr std::size_t MAX_PATH_SLOTS = std::size_t{32} << 20;

// Slots made for one step of the work budget.
constexpr std::int64_t SLOTS_PER_STEP = 8;

// The path's slot for a position at or after its top, made on demand.
automaton_state*& path_slot(match_context& match, backref_resolution& res, arrival_path& path, std::int64_t position)
{
    const std::size_t index = static_cast<std::size_t>(position - path.first);
    if (index >= path.states.size()) {
        const std::size_t added = index + 1 - path.states.size();
        pattern_charge_work(match, static_cast<std::int64_t>(added) / SLOTS_PER_STEP);
        res.path_slots += added;
        if (res.path_slots > MAX_PATH_SLOTS)
            throw pattern_space_exhausted{};
        path.states.resize(index + 1, nullptr);
    }
    return path.states[index];
}

// The path's state at a position, or none; reading makes no slot.
const automaton_state* path_state(const arrival_path& path, std::int64_t position)
{
    const std::size_t index = static_cast<std::size_t>(position - path.first);
    return index < path.states.size() ? path.states[index] : nullptr;
}

// Adds what the cached back-references of the set lead to: empty ones
// extend the set in place, others reach the path further on.
void expand_through_cache(match_context& match, backref_resolution& res, arrival_path& path, std::int64_t position,
                          node_set& set, boundary_kind kind, std::int64_t group)
{
    pattern_automaton& dfa = *match.automaton;
    bool restart = true;
    while (restart) {
        restart = false;
        for (std::size_t m = backref_first_move(res, position);
             m < res.moves.size() && res.moves[m].position == position; ++m) {
            pattern_charge_work(match);
            const backref_move& move = res.moves[m];
            if (path.span_length >= 0 && move.length != path.span_length &&
                node_at(dfa, move.node).operand.group == group)
                continue;
            if (!node_set_contains(set, move.node))
                continue;
            const std::int64_t length = move.length;
            if (length == 0) {
                const node_index dest = dfa.epsilon_dests[static_cast<std::size_t>(move.node)][0];
                if (node_set_contains(set, dest))
                    continue;
                node_set single;
                node_set_insert(single, dest);
                restricted_closure(dfa, single, kind, group, set);
                restart = true;
                break;
            }
            const node_index next = dfa.next_of[static_cast<std::size_t>(move.node)];
            if (next < 0 || !leads_to_target(dfa, kind, group, next))
                continue;
            const std::int64_t to = position + length;
            automaton_state*& slot = path_slot(match, res, path, to);
            if (slot && node_set_contains(slot->entrance_nodes(), next))
                continue;
            node_set dest;
            node_set_insert(dest, next);
            if (slot)
                node_set_merge(dest, slot->entrance_nodes());
            slot = state_acquire_with_context(dfa, dest, match.context_at(to - 1));
            path.last_filled = std::max(path.last_filled, to);
        }
    }
}

// Whether an opening's path, with a new state at a position and nothing
// landed further on, meets the path of an earlier opening there in the same
// state: from there it follows that path. Otherwise the path may be met.
bool join_opening_path(backref_resolution& res, arrival_path& path, std::int64_t group, std::int64_t position)
{
    if (path.opening < 0 || path.last_filled != position)
        return false;
    const automaton_state* state = path_state(path, position);
    const auto [it, added] =
        res.opening_path_states.try_emplace({group, position, state}, static_cast<std::size_t>(path.opening));
    if (added || it->second == static_cast<std::size_t>(path.opening))
        return false;
    path.joined = static_cast<std::int64_t>(it->second);
    path.joined_at = position;
    return true;
}

}  // namespace

void arrival_path_reset(backref_resolution& res, arrival_path& path)
{
    res.path_slots -= path.states.size();
    const bool listed = path.listed;
    path = arrival_path{};
    path.listed = listed;
}

bool is_boundary(const automaton_node& node, boundary_kind kind, std::int64_t group)
{
    const unsigned wanted = kind == BOUNDARY_OPEN ? TOK_GROUP_OPEN : TOK_GROUP_CLOSE;
    return node.kind == wanted && node.operand.group == group;
}

// Whether the target node can be reached at its position from the top node
// at its position, following input through the path (kept for later calls).
bool arrival_check(match_context& match, backref_resolution& res, arrival_path& path, node_index top_node,
                   std::int64_t top_position, node_index target_node, std::int64_t target_position, boundary_kind kind)
{
    pattern_automaton& dfa = *match.automaton;
    const std::int64_t group = node_at(dfa, kind == BOUNDARY_CLOSE ? target_node : top_node).operand.group;
    if (path.joined >= 0 && target_position >= path.joined_at) {
        arrival_path* followed = &path;
        while (followed->joined >= 0 && target_position >= followed->joined_at)
            followed = &res.openings[static_cast<std::size_t>(followed->joined)].path;
        return arrival_check(match, res, *followed, top_node, top_position, target_node, target_position, kind);
    }
    if (path.next < 0)
        path.first = top_position;
    auto at = [&](std::int64_t p) -> automaton_state*& { return path_slot(match, res, path, p); };
    auto state_at = [&](std::int64_t p) { return path_state(path, p); };
    std::int64_t p = path.next < 0 ? top_position : path.next;
    if (p == top_position && path.next < 0) {
        node_set start;
        node_set single;
        node_set_insert(single, top_node);
        restricted_closure(dfa, single, kind, group, start);
        expand_through_cache(match, res, path, p, start, kind, group);
        keep_leading_nodes(dfa, kind, group, start);
        if (!start.empty()) {
            at(p) = state_acquire_with_context(dfa, start, match.context_at(p - 1));
            path.last_filled = std::max(path.last_filled, p);
        }
        path.next = p;
        path.moves_seen = res.moves.size();
    } else if (state_at(p) && state_at(p)->has_backref && path.moves_seen != res.moves.size()) {
        // Back-references resolved since then may lead further.
        node_set start = state_at(p)->nodes;
        expand_through_cache(match, res, path, p, start, kind, group);
        keep_leading_nodes(dfa, kind, group, start);
        at(p) = start.empty() ? nullptr : state_acquire_with_context(dfa, start, match.context_at(p - 1));
        path.moves_seen = res.moves.size();
    }
    std::int64_t empty_run = 0;
    while (p < target_position) {
        pattern_charge_work(match);
        const automaton_state* current = state_at(p);
        // A path without a state here or further on stays empty: only states
        // on it lead anywhere.
        if (!current && path.last_filled <= p) {
            p = target_position;
            break;
        }
        // Without a state here, the next one is where a longer move landed.
        if (!current && !state_at(p + 1)) {
            std::int64_t landed = p + 2;
            while (landed < target_position && landed < path.last_filled && !state_at(landed))
                ++landed;
            p = landed - 1;
            continue;
        }
        node_set next;
        if (const automaton_state* further = state_at(p + 1))
            node_set_copy(next, further->entrance_nodes());
        if (current) {
            for (node_index n : current->non_epsilon_nodes.elements) {
                const node_index succ = dfa.next_of[static_cast<std::size_t>(n)];
                if (succ < 0 || node_at(dfa, n).kind == TOK_BACKREF)
                    continue;
                std::int64_t length =
                    node_at(dfa, n).accepts_multibyte ? node_accepts_multibyte(dfa, n, match.input, p) : 0;
                if (length > 1) {
                    if (!leads_to_target(dfa, kind, group, succ))
                        continue;
                    automaton_state*& slot = at(p + length);
                    node_set dest;
                    node_set_insert(dest, succ);
                    if (slot)
                        node_set_merge(dest, slot->entrance_nodes());
                    slot = state_acquire_with_context(dfa, dest, match.context_at(p + length - 1));
                    path.last_filled = std::max(path.last_filled, p + length);
                    continue;
                }
                if (node_accepts_byte(match, n, p))
                    node_set_insert(next, succ);
            }
        }
        ++p;
        node_set expanded;
        if (!next.empty()) {
            restricted_closure(dfa, next, kind, group, expanded);
            expand_through_cache(match, res, path, p, expanded, kind, group);
            keep_leading_nodes(dfa, kind, group, expanded);
        }
        if (expanded.empty()) {
            if (state_at(p))
                at(p) = nullptr;
            if (++empty_run > match.max_element_length)
                break;
            continue;
        }
        empty_run = 0;
        at(p) = state_acquire_with_context(dfa, expanded, match.context_at(p - 1));
        path.last_filled = std::max(path.last_filled, p);
        if (join_opening_path(res, path, group, p))
            break;
    }
    if (p > path.next) {
        path.next = p;
        path.moves_seen = res.moves.size();
    }
    // Met with an earlier opening's path on the way: that path answers.
    if (path.joined >= 0 && target_position >= path.joined_at)
        return arrival_check(match, res, path, top_node, top_position, target_node, target_position, kind);
    const automaton_state* reached = state_at(target_position);
    return reached && node_set_contains(reached->nodes, target_node);
}
