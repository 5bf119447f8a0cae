#include "backref_resolution.h"

#include "backref_arrival.h"
#include "pattern_search.h"

#include "fileutils/pattern.h"

#include <algorithm>

namespace {

// Steps charged for a new cache entry, against the work budget.
constexpr std::int64_t ENTRY_WORK = 32;

bool group_recorded(const pattern_automaton& dfa, std::int64_t group)
{
    return group < 64 && (dfa.backref_groups >> group & 1) != 0;
}

bool closing_arrives(match_context& match, backref_resolution& res, const group_closing& close, node_index backref,
                     std::int64_t position)
{
    return arrival_check(match, res, res.closing_paths[close.path], close.close_node, close.position, backref, position,
                         BOUNDARY_OPEN);
}

// Records the span from an opening to one of its closings, which arrives
// at the back-reference.
int add_entry(match_context& match, backref_resolution& res, std::size_t opening, std::size_t closing,
              node_index backref, std::int64_t position)
{
    const group_opening& open = res.openings[opening];
    group_closing& close = res.openings[opening].closings[closing];
    if (close.recorded_backref == backref && close.recorded_position == position)
        return PATTERN_OK;
    close.recorded_backref = backref;
    close.recorded_position = position;
    if (res.spans_position != position) {
        res.spans_position = position;
        res.spans_here.clear();
        res.moves_here.clear();
    }
    if (!res.spans_here.emplace(backref, open.position, close.position).second)
        return PATTERN_OK;
    // An entry costs the lookups that record it and the sifts and walks
    // that follow it.
    pattern_charge_work(match, ENTRY_WORK);
    backref_entry entry;
    entry.node = backref;
    entry.position = position;
    entry.group_start = open.position;
    entry.group_end = close.position;
    entry.reachable_groups = entry.group_start == entry.group_end ? ~std::uint64_t{0} : 0;
    if (!res.entries.empty() && res.entries.back().position == position)
        res.entries.back().more = true;
    res.entries.push_back(entry);
    const std::int64_t length = entry.group_end - entry.group_start;
    if (res.moves_here.emplace(backref, length).second)
        res.moves.push_back(backref_move{backref, position, length});
    match.max_element_length = std::max(match.max_element_length, length);
    return pattern_prepare_log(match, position + length);
}

bool closing_known(const group_opening& open, node_index close, std::int64_t position)
{
    for (auto c = open.closings.rbegin(); c != open.closings.rend() && c->position == position; ++c)
        if (c->close_node == close)
            return true;
    return false;
}

bool has_entry(const backref_resolution& res, node_index backref, std::int64_t position)
{
    for (std::size_t e = backref_first_entry(res, position);
         e < res.entries.size() && res.entries[e].position == position; ++e)
        if (res.entries[e].node == backref)
            return true;
    return false;
}

void list_live_path(backref_resolution& res, std::size_t k)
{
    arrival_path& path = res.closing_paths[k];
    if (path.listed)
        return;
    path.listed = true;
    const auto at = std::lower_bound(res.live_paths.begin(), res.live_paths.end(), k);
    if (at != res.live_paths.end() && *at == k)
        --res.dead_listed;
    else
        res.live_paths.insert(at, k);
}

// Whether a closing's path arrives at the back-reference; a path found
// without a state at the position or later is marked dead.
bool live_closing_arrives(match_context& match, backref_resolution& res, const group_closing& close, node_index backref,
                          std::int64_t position)
{
    const bool arrives = closing_arrives(match, res, close, backref, position);
    arrival_path& path = res.closing_paths[close.path];
    if (path.listed && path.last_filled < position) {
        path.listed = false;
        ++res.dead_listed;
    }
    return arrives;
}

// Records the closings of an opening up to a position: close nodes of its
// group logged there that the open node arrives at. Positions before the
// current one are final in the log, so each is searched once; the current
// one again in every round.
void find_closings(match_context& match, backref_resolution& res, std::size_t o, std::int64_t position,
                   std::int64_t limit)
{
    const pattern_automaton& dfa = *match.automaton;
    const std::int64_t group = node_at(dfa, res.openings[o].open_node).operand.group;
    for (std::int64_t q = std::max(res.openings[o].position, res.openings[o].searched_below); q <= limit; ++q) {
        pattern_charge_work(match);
        const automaton_state* logged = match.state_log[static_cast<std::size_t>(q)];
        if (!logged)
            continue;
        for (node_index close : logged->nodes.elements) {
            if (!is_boundary(node_at(dfa, close), BOUNDARY_CLOSE, group))
                continue;
            pattern_charge_work(match);
            group_opening& open = res.openings[o];
            if (closing_known(open, close, q) ||
                !arrival_check(match, res, open.path, open.open_node, open.position, close, q, BOUNDARY_CLOSE))
                continue;
            group_closing record;
            record.close_node = close;
            record.position = q;
            const auto [it, added] = res.closing_path_index.try_emplace({close, q}, res.closing_paths.size());
            const std::int64_t length = q - res.openings[o].position;
            if (added) {
                res.closing_paths.emplace_back();
                res.closing_paths.back().span_length = length;
            } else if (const std::int64_t kept = res.closing_paths[it->second].span_length;
                       kept >= 0 && kept != length) {
                // Spans of different lengths share the path from now on: it
                // is followed again with every length.
                arrival_path_reset(res, res.closing_paths[it->second]);
            }
            list_live_path(res, it->second);
            record.path = it->second;
            res.closing_path_users.resize(res.closing_paths.size());
            res.closing_path_users[record.path].emplace_back(o, res.openings[o].closings.size());
            res.openings[o].closings.push_back(record);
        }
    }
    res.openings[o].searched_below = std::max(res.openings[o].searched_below, limit < position ? limit + 1 : position);
}

// How far, up to `most` bytes, the subject at the position repeats the text
// that starts at `start`, resuming the run known at that distance.
std::int64_t repeated_length(match_context& match, backref_resolution& res, std::int64_t start, std::int64_t position,
                             std::int64_t most)
{
    const pattern_input& input = match.input;
    const std::size_t distance = static_cast<std::size_t>(position - start);
    if (distance >= res.repeat_runs.size())
        res.repeat_runs.resize(distance + 1);
    backref_resolution::repeat_run& run = res.repeat_runs[distance];
    if (run.from < 0 || start < run.from || start > run.to)
        run.from = run.to = start;
    const std::int64_t last = start + most;
    for (; run.to < last; ++run.to) {
        const std::int64_t at = run.to + static_cast<std::int64_t>(distance);
        if (at >= input.stop)
            break;
        if (at >= input.valid_length && pattern_ensure_window(match, std::min(position + most, input.stop)))
            throw pattern_space_exhausted{};
        if (input.byte_at(run.to) != input.byte_at(at))
            break;
    }
    return std::min(run.to, last) - start;
}

// Adds the entries of one back-reference at a position from the closings
// of the openings that the subject repeats there.
int add_entries(match_context& match, backref_resolution& res, node_index backref, std::int64_t position,
                std::int64_t group, std::size_t pairs)
{
    const pattern_automaton& dfa = *match.automaton;
    const std::vector<std::int64_t>& same = res.opening_repeats;
    auto usable = [&](std::size_t o, std::size_t c) {
        return same[o] >= 0 && res.openings[o].closings[c].position - res.openings[o].position <= same[o];
    };
    if (pairs <= res.live_paths.size() - res.dead_listed) {
        for (std::size_t o : res.live_openings) {
            for (std::size_t c = 0; c < res.openings[o].closings.size() && usable(o, c); ++c) {
                pattern_charge_work(match);
                if (live_closing_arrives(match, res, res.openings[o].closings[c], backref, position))
                    if (int err = add_entry(match, res, o, c, backref, position))
                        return err;
            }
        }
        return PATTERN_OK;
    }
    // Many openings share their closings: each arrival path is checked once
    // and gives the pairs that use it. Most paths end soon after their
    // closing, so the check comes before a look at the users.
    std::vector<std::pair<std::size_t, std::size_t>> arriving;
    std::size_t kept = 0;
    for (std::size_t k : res.live_paths) {
        if (!res.closing_paths[k].listed)
            continue;
        res.live_paths[kept++] = k;
        const auto& users = res.closing_path_users[k];
        const group_closing& close = res.openings[users.front().first].closings[users.front().second];
        if (close.position > position || node_at(dfa, close.close_node).operand.group != group)
            continue;
        pattern_charge_work(match);
        const bool arrives = live_closing_arrives(match, res, close, backref, position);
        if (!res.closing_paths[k].listed)
            --kept;
        if (!arrives)
            continue;
        for (auto user = users.begin(); user != users.end(); ++user) {
            pattern_charge_work(match);
            if (usable(user->first, user->second))
                arriving.push_back(*user);
        }
    }
    res.live_paths.resize(kept);
    res.dead_listed = 0;
    for (const auto& [o, c] : arriving) {
        pattern_charge_work(match);
        if (int err = add_entry(match, res, o, c, backref, position))
            return err;
    }
    return PATTERN_OK;
}

// Whether an opening can give no more spans: its path holds no state at
// its last position or later, so no closing is found any more, and the
// paths of its closings are dead.
bool opening_spent(backref_resolution& res, std::size_t o)
{
    group_opening& open = res.openings[o];
    if (open.path.next < 0 || open.path.last_filled >= open.path.next)
        return false;
    while (open.dead_closings < open.closings.size() &&
           !res.closing_paths[open.closings[open.dead_closings].path].listed)
        ++open.dead_closings;
    return open.dead_closings == open.closings.size();
}

// Finds the spans the back-reference's group can have at the position: for
// each opening of the group, the closings whose text the subject repeats
// from the position.
// A first resolution is done once; `again` asks for another after empty
// resolutions at the position opened new ways to the back-reference.
int resolve(match_context& match, backref_resolution& res, node_index backref, std::int64_t position, bool again)
{
    if (!again && has_entry(res, backref, position))
        return PATTERN_OK;

    pattern_automaton& dfa = *match.automaton;
    const std::int64_t group = node_at(dfa, backref).operand.group;
    // Only live openings are looked at: the others stay at -1.
    std::vector<std::int64_t>& same = res.opening_repeats;
    same.resize(res.openings.size(), -1);
    std::size_t pairs = 0;
    std::size_t kept = 0;
    for (std::size_t o : res.live_openings) {
        pattern_charge_work(match);
        same[o] = -1;
        if (opening_spent(res, o))
            continue;
        res.live_openings[kept++] = o;
        if (node_at(dfa, res.openings[o].open_node).operand.group != group)
            continue;
        // Closings past what the subject repeats cannot be used here, so
        // they are not looked for yet.
        const std::int64_t start = res.openings[o].position;
        same[o] = repeated_length(match, res, start, position, position - start);
        find_closings(match, res, o, position, std::min(position, start + same[o]));
        const std::vector<group_closing>& closings = res.openings[o].closings;
        pairs += static_cast<std::size_t>(
            std::upper_bound(closings.begin(), closings.end(), start + same[o],
                             [](std::int64_t end, const group_closing& c) { return end < c.position; }) -
            closings.begin());
    }
    res.live_openings.resize(kept);
    return add_entries(match, res, backref, position, group, pairs);
}

}  // namespace

void backref_resolution_reset(backref_resolution& res, const pattern_automaton& dfa)
{
    res.openings.clear();
    res.live_openings.clear();
    res.entries.clear();
    res.path_slots = 0;
    res.spans_position = -1;
    res.spans_here.clear();
    res.moves.clear();
    res.moves_here.clear();
    res.closing_paths.clear();
    res.closing_path_index.clear();
    res.opening_path_states.clear();
    res.closing_path_users.clear();
    res.live_paths.clear();
    res.dead_listed = 0;
    res.repeat_runs.clear();
    res.limit_steps = 0;
    res.openings.reserve(static_cast<std::size_t>(2 * dfa.backref_count));
    res.entries.reserve(static_cast<std::size_t>(2 * dfa.backref_count));
}

std::size_t backref_first_entry(const backref_resolution& res, std::int64_t position)
{
    const auto it = std::lower_bound(res.entries.begin(), res.entries.end(), position,
                                     [](const backref_entry& entry, std::int64_t p) { return entry.position < p; });
    return static_cast<std::size_t>(it - res.entries.begin());
}

std::size_t backref_first_move(const backref_resolution& res, std::int64_t position)
{
    const auto it = std::lower_bound(res.moves.begin(), res.moves.end(), position,
                                     [](const backref_move& move, std::int64_t p) { return move.position < p; });
    return static_cast<std::size_t>(it - res.moves.begin());
}

void backref_record_openings(match_context& match, backref_resolution& res, std::int64_t position,
                             const node_set& nodes)
{
    const pattern_automaton& dfa = *match.automaton;
    for (node_index n : nodes.elements) {
        const automaton_node& node = node_at(dfa, n);
        if (node.kind != TOK_GROUP_OPEN || !group_recorded(dfa, node.operand.group))
            continue;
        bool known = false;
        for (auto o = res.openings.rbegin(); o != res.openings.rend() && o->position == position; ++o)
            known |= o->open_node == n;
        if (known)
            continue;
        group_opening opening;
        opening.position = position;
        opening.open_node = n;
        opening.path.opening = static_cast<std::int64_t>(res.openings.size());
        res.live_openings.push_back(res.openings.size());
        res.openings.push_back(std::move(opening));
    }
}

int backref_step(match_context& match, backref_resolution& res, std::int64_t position)
{
    pattern_automaton& dfa = *match.automaton;
    // Empty resolutions add nodes at this position, which may reach other
    // back-references here, or reach earlier ones by new ways: repeat until
    // a round adds no entry.
    for (bool again = false;; again = true) {
        const automaton_state* here = match.state_log[static_cast<std::size_t>(position)];
        if (!here)
            return PATTERN_OK;
        const node_set nodes = here->nodes;
        const std::size_t first_new = res.moves.size();
        for (node_index b : nodes.elements) {
            const automaton_node& node = node_at(dfa, b);
            if (node.kind != TOK_BACKREF)
                continue;
            if (node.constraint && !next_conditions_hold(node.constraint, match.context_at(position)))
                continue;
            if (int err = resolve(match, res, b, position, again))
                return err;
        }
        // Entries of the same length lead to the same place: only new moves
        // change the log.
        if (res.moves.size() == first_new)
            return PATTERN_OK;
        for (std::size_t m = first_new; m < res.moves.size(); ++m) {
            const backref_move move = res.moves[m];
            const std::int64_t length = move.length;
            const node_index dest = length == 0 ? dfa.epsilon_dests[static_cast<std::size_t>(move.node)][0]
                                                : dfa.next_of[static_cast<std::size_t>(move.node)];
            if (dest < 0)
                continue;
            const std::int64_t to = position + length;
            automaton_state*& slot = match.state_log[static_cast<std::size_t>(to)];
            // Logged sets are unions of closures: holding the destination, the
            // state holds its closure too.
            if (slot && node_set_contains(slot->entrance_nodes(), dest))
                continue;
            node_set destination = dfa.closures[static_cast<std::size_t>(dest)];
            if (slot)
                node_set_merge(destination, slot->entrance_nodes());
            slot = state_acquire_with_context(dfa, destination, match.context_at(to - 1));
            if (length == 0)
                backref_record_openings(match, res, position, dfa.closures[static_cast<std::size_t>(dest)]);
        }
    }
}
