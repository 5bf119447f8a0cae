#include "backref_limits.h"

#include <algorithm>

namespace {

bool reaches(const pattern_automaton& dfa, node_index from, node_index to)
{
    if (dfa.closure_words == 0)
        return node_set_contains(dfa.closures[static_cast<std::size_t>(from)], to) != 0;
    const std::uint64_t word =
        dfa.closure_bits[static_cast<std::size_t>(from) * dfa.closure_words + static_cast<std::size_t>(to) / 64];
    return (word >> (to % 64) & 1) != 0;
}

bool is_group_node(const automaton_node& node, unsigned kind, std::int64_t group)
{
    return node.kind == kind && node.operand.group == group;
}

bool is_boundary_of(const automaton_node& node, std::int64_t group)
{
    return (node.kind == TOK_GROUP_OPEN || node.kind == TOK_GROUP_CLOSE) && node.operand.group == group;
}

// Whether a boundary node of the given kind and group is reached from a
// node without input, passing over back-references resolved empty at the
// position. A search that meets no boundary of the group at all clears the
// group from the `reachable_groups` of every empty resolution it passed,
// so later questions skip them.
bool closure_reaches(const pattern_automaton& dfa, backref_resolution& res, node_index n, std::int64_t position,
                     unsigned kind, std::int64_t group)
{
    const std::uint64_t bit = group < 64 ? std::uint64_t{1} << group : 0;
    bool boundary_seen = false;
    node_set followed_nodes;
    std::vector<std::size_t> followed_entries;
    std::vector<node_index> pending{n};
    while (!pending.empty()) {
        const node_index from = pending.back();
        pending.pop_back();
        res.limit_steps += dfa.closures[static_cast<std::size_t>(from)].count();
        for (node_index m : dfa.closures[static_cast<std::size_t>(from)].elements) {
            const automaton_node& node = node_at(dfa, m);
            if (is_group_node(node, kind, group))
                return true;
            boundary_seen |= is_boundary_of(node, group);
            if (node.kind != TOK_BACKREF || node_set_contains(followed_nodes, m))
                continue;
            node_set_insert(followed_nodes, m);
            for (std::size_t e = backref_first_entry(res, position);
                 e < res.entries.size() && res.entries[e].position == position; ++e) {
                ++res.limit_steps;
                const backref_entry& entry = res.entries[e];
                if (entry.node != m || entry.group_start != entry.group_end)
                    continue;
                if (bit && !(entry.reachable_groups & bit))
                    continue;
                followed_entries.push_back(e);
                pending.push_back(dfa.epsilon_dests[static_cast<std::size_t>(m)][0]);
            }
        }
    }
    if (!boundary_seen && bit)
        for (std::size_t e : followed_entries)
            res.entries[e].reachable_groups &= ~bit;
    return false;
}

enum span_class {
    BEFORE,
    INSIDE,
    AFTER
};

span_class classify(const pattern_automaton& dfa, backref_resolution& res, node_index n, std::int64_t position,
                    const sift_limit& limit)
{
    if (position < limit.start)
        return BEFORE;
    if (position > limit.end)
        return AFTER;
    if (position == limit.start && closure_reaches(dfa, res, n, position, TOK_GROUP_OPEN, limit.group))
        return BEFORE;
    if (position == limit.end)
        return closure_reaches(dfa, res, n, position, TOK_GROUP_CLOSE, limit.group) ? INSIDE : AFTER;
    return INSIDE;
}

// Removes the marked nodes and those that reach one of them without input,
// unless they also reach a node that stays.
void remove_marked(const pattern_automaton& dfa, node_set& set, const node_set& marked)
{
    if (marked.empty())
        return;
    // Every verdict looks at the whole set as it was, so they are all taken
    // before the set is compacted.
    thread_local std::vector<char> keep;
    keep.assign(set.elements.size(), 0);
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
        const node_index n = set.elements[i];
        if (node_set_contains(marked, n))
            continue;
        bool reaches_marked = false;
        bool reaches_other = false;
        for (node_index m : set.elements) {
            if (m == n || !reaches(dfa, n, m))
                continue;
            if (node_set_contains(marked, m))
                reaches_marked = true;
            else
                reaches_other = true;
        }
        keep[i] = !reaches_marked || reaches_other;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < set.elements.size(); ++i)
        if (keep[i])
            set.elements[kept++] = set.elements[i];
    set.elements.resize(kept);
}

// At the span's end no node may open the group again, and what stays must
// lead to or come from one of its close nodes (each copy of a repeated
// group has its own), unless it only leads to sifted nodes that no close
// node leads to. The set was closed from those sifted nodes, and each of
// them is judged on its own, so that sifting several starting points at
// once keeps what sifting them one by one keeps.
void limit_at_span_end(const pattern_automaton& dfa, const sift_limit& limit, const node_set& sifted, node_set& set)
{
    node_set opens;
    node_set closes;
    for (node_index n : set.elements) {
        const automaton_node& node = node_at(dfa, n);
        if (is_group_node(node, TOK_GROUP_OPEN, limit.group))
            node_set_insert(opens, n);
        else if (is_group_node(node, TOK_GROUP_CLOSE, limit.group))
            node_set_insert(closes, n);
    }
    remove_marked(dfa, set, opens);
    if (closes.empty())
        return;
    auto linked_to_close = [&](node_index n) {
        return std::any_of(closes.elements.begin(), closes.elements.end(), [&](node_index close) {
            return close == n || reaches(dfa, n, close) || reaches(dfa, close, n);
        });
    };
    node_set unclosed;
    for (node_index r : sifted.elements)
        if (!std::any_of(closes.elements.begin(), closes.elements.end(),
                         [&](node_index close) { return close == r || reaches(dfa, close, r); }))
            node_set_append(unclosed, r);
    node_set kept;
    for (node_index n : set.elements) {
        const bool leads_unclosed = std::any_of(unclosed.elements.begin(), unclosed.elements.end(),
                                                [&](node_index r) { return r == n || reaches(dfa, n, r); });
        if (leads_unclosed || linked_to_close(n))
            node_set_append(kept, n);
    }
    set = std::move(kept);
}

}  // namespace

bool limits_allow_move(const pattern_automaton& dfa, backref_resolution& res, const std::vector<sift_limit>& limits,
                       node_index from, std::int64_t from_position, node_index to, std::int64_t to_position)
{
    for (const sift_limit& limit : limits)
        if (classify(dfa, res, from, from_position, limit) != classify(dfa, res, to, to_position, limit))
            return false;
    return true;
}

void limits_apply(const pattern_automaton& dfa, const std::vector<sift_limit>& limits, std::int64_t position,
                  const node_set& sifted, node_set& set)
{
    for (const sift_limit& limit : limits) {
        if (set.empty())
            return;
        if (limit.start >= position)
            continue;
        if (position == limit.end) {
            limit_at_span_end(dfa, limit, sifted, set);
            continue;
        }
        node_set boundaries;
        for (node_index n : set.elements)
            if (is_boundary_of(node_at(dfa, n), limit.group))
                node_set_insert(boundaries, n);
        remove_marked(dfa, set, boundaries);
    }
}
