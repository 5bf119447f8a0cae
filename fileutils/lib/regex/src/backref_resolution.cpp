#include "backref_resolution.h"

#include "pattern_search.h"

#include "fileutils/pattern.h"

#include <algorithm>

namespace {

bool is_boundary(const automaton_node &node, boundary_kind kind, std::int64_t group) {
  const unsigned wanted = kind == BOUNDARY_OPEN ? TOK_GROUP_OPEN : TOK_GROUP_CLOSE;
  return node.kind == wanted && node.operand.group == group;
}

bool closure_has_boundary(const pattern_automaton &dfa, node_index n, boundary_kind kind,
                          std::int64_t group) {
  for (node_index m : dfa.closures[static_cast<std::size_t>(n)].elements)
    if (is_boundary(node_at(dfa, m), kind, group))
      return true;
  return false;
}

// The closure of each node, cut at the first boundary of the group: a close
// node is kept, an open node is not.
void restricted_closure(const pattern_automaton &dfa, const node_set &from,
                        boundary_kind kind, std::int64_t group, node_set &out) {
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
      const automaton_node &node = node_at(dfa, m);
      if (is_boundary(node, kind, group)) {
        if (kind == BOUNDARY_CLOSE)
          node_set_insert(out, m);
        continue;
      }
      if (node_set_contains(out, m))
        continue;
      node_set_insert(out, m);
      const node_set &dests = dfa.epsilon_dests[static_cast<std::size_t>(m)];
      for (std::int64_t i = dests.count(); i-- > 0;)
        stack.push_back(dests[i]);
    }
  }
}

// Slots all arrival paths of one match may hold before REG_ESPACE.
constexpr std::size_t MAX_PATH_SLOTS = std::size_t{32} << 20;

void grow_path(backref_resolution &res, arrival_path &path, std::size_t size) {
  if (path.states.size() >= size)
    return;
  res.path_slots += size - path.states.size();
  if (res.path_slots > MAX_PATH_SLOTS)
    throw pattern_space_exhausted{};
  path.states.resize(size, nullptr);
}

// Adds what the cached back-references of the set lead to: empty ones
// extend the set in place, others reach the path further on.
void expand_through_cache(match_context &match, backref_resolution &res,
                          arrival_path &path, std::int64_t position, node_set &set,
                          boundary_kind kind, std::int64_t group) {
  pattern_automaton &dfa = *match.automaton;
  bool restart = true;
  while (restart) {
    restart = false;
    for (std::size_t e = backref_first_entry(res, position);
         e < res.entries.size() && res.entries[e].position == position; ++e) {
      pattern_charge_work(match);
      const backref_entry &entry = res.entries[e];
      if (!node_set_contains(set, entry.node))
        continue;
      const std::int64_t length = entry.group_end - entry.group_start;
      if (length == 0) {
        const node_index dest = dfa.epsilon_dests[static_cast<std::size_t>(entry.node)][0];
        if (node_set_contains(set, dest))
          continue;
        node_set single;
        node_set_insert(single, dest);
        restricted_closure(dfa, single, kind, group, set);
        restart = true;
        break;
      }
      const node_index next = dfa.next_of[static_cast<std::size_t>(entry.node)];
      if (next < 0)
        continue;
      const std::int64_t to = position + length;
      grow_path(res, path, static_cast<std::size_t>(to) + 1);
      automaton_state *&slot = path.states[static_cast<std::size_t>(to)];
      if (slot && node_set_contains(slot->entrance_nodes(), next))
        continue;
      node_set dest;
      node_set_insert(dest, next);
      if (slot)
        node_set_merge(dest, slot->entrance_nodes());
      slot = state_acquire_with_context(dfa, dest, match.context_at(to - 1));
    }
  }
}

// Whether the target node can be reached at its position from the top node
// at its position, following input through the path (kept for later calls).
bool arrival_check(match_context &match, backref_resolution &res, arrival_path &path,
                   node_index top_node, std::int64_t top_position, node_index target_node,
                   std::int64_t target_position, boundary_kind kind) {
  pattern_automaton &dfa = *match.automaton;
  const std::int64_t group = node_at(dfa, kind == BOUNDARY_CLOSE ? target_node : top_node)
                                 .operand.group;
  grow_path(res, path, static_cast<std::size_t>(target_position + match.max_element_length) + 1);
  auto at = [&](std::int64_t p) -> automaton_state *& {
    return path.states[static_cast<std::size_t>(p)];
  };
  std::int64_t p = path.next < 0 ? top_position : path.next;
  if (p == top_position && path.next < 0) {
    node_set start;
    node_set single;
    node_set_insert(single, top_node);
    restricted_closure(dfa, single, kind, group, start);
    expand_through_cache(match, res, path, p, start, kind, group);
    at(p) = state_acquire_with_context(dfa, start, match.context_at(p - 1));
    path.next = p;
  } else if (at(p) && at(p)->has_backref) {
    // Back-references resolved since then may lead further.
    node_set start = at(p)->nodes;
    expand_through_cache(match, res, path, p, start, kind, group);
    at(p) = state_acquire_with_context(dfa, start, match.context_at(p - 1));
  }
  std::int64_t empty_run = 0;
  while (p < target_position) {
    pattern_charge_work(match);
    const automaton_state *current = at(p);
    node_set next;
    if (at(p + 1))
      node_set_copy(next, at(p + 1)->entrance_nodes());
    if (current) {
      for (node_index n : current->non_epsilon_nodes.elements) {
        const node_index succ = dfa.next_of[static_cast<std::size_t>(n)];
        if (succ < 0 || node_at(dfa, n).kind == TOK_BACKREF)
          continue;
        std::int64_t length = node_at(dfa, n).accepts_multibyte
                                  ? node_accepts_multibyte(dfa, n, match.input, p)
                                  : 0;
        if (length > 1) {
          grow_path(res, path, static_cast<std::size_t>(p + length) + 1);
          automaton_state *&slot = at(p + length);
          node_set dest;
          node_set_insert(dest, succ);
          if (slot)
            node_set_merge(dest, slot->entrance_nodes());
          slot = state_acquire_with_context(dfa, dest, match.context_at(p + length - 1));
          continue;
        }
        if (node_accepts_byte(match, n, p))
          node_set_insert(next, succ);
      }
    }
    ++p;
    if (next.empty()) {
      at(p) = nullptr;
      if (++empty_run > match.max_element_length)
        break;
      continue;
    }
    empty_run = 0;
    node_set expanded;
    restricted_closure(dfa, next, kind, group, expanded);
    expand_through_cache(match, res, path, p, expanded, kind, group);
    at(p) = state_acquire_with_context(dfa, expanded, match.context_at(p - 1));
  }
  path.next = std::max(path.next, p);
  const automaton_state *reached = at(target_position);
  return reached && node_set_contains(reached->nodes, target_node);
}

bool group_recorded(const pattern_automaton &dfa, std::int64_t group) {
  return group < 64 && (dfa.backref_groups >> group & 1) != 0;
}

int try_closing(match_context &match, backref_resolution &res, std::size_t opening,
                std::size_t closing, node_index backref, std::int64_t position) {
  group_opening &open = res.openings[opening];
  group_closing &close = open.closings[closing];
  if (!arrival_check(match, res, close.path, close.close_node, close.position, backref,
                     position, BOUNDARY_OPEN))
    return PATTERN_OK;
  if (res.spans_position != position) {
    res.spans_position = position;
    res.spans_here.clear();
  }
  if (!res.spans_here.emplace(backref, open.position, close.position).second)
    return PATTERN_OK;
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
  match.max_element_length = std::max(match.max_element_length, length);
  return pattern_prepare_log(match, position + length);
}

bool closing_known(const group_opening &open, node_index close, std::int64_t position) {
  for (auto c = open.closings.rbegin(); c != open.closings.rend() && c->position == position;
       ++c)
    if (c->close_node == close)
      return true;
  return false;
}

bool has_entry(const backref_resolution &res, node_index backref, std::int64_t position) {
  for (std::size_t e = backref_first_entry(res, position);
       e < res.entries.size() && res.entries[e].position == position; ++e)
    if (res.entries[e].node == backref)
      return true;
  return false;
}

// Records the closings of an opening up to a position: close nodes of its
// group logged there that the open node arrives at. Positions before the
// current one are final in the log, so each is searched once; the current
// one again in every round.
void find_closings(match_context &match, backref_resolution &res, std::size_t o,
                   std::int64_t position) {
  const pattern_automaton &dfa = *match.automaton;
  const std::int64_t group = node_at(dfa, res.openings[o].open_node).operand.group;
  for (std::int64_t q = std::max(res.openings[o].position, res.openings[o].searched_below);
       q <= position; ++q) {
    pattern_charge_work(match);
    const automaton_state *logged = match.state_log[static_cast<std::size_t>(q)];
    if (!logged)
      continue;
    for (node_index close : logged->nodes.elements) {
      if (!is_boundary(node_at(dfa, close), BOUNDARY_CLOSE, group))
        continue;
      group_opening &open = res.openings[o];
      if (closing_known(open, close, q) ||
          !arrival_check(match, res, open.path, open.open_node, open.position, close, q,
                         BOUNDARY_CLOSE))
        continue;
      group_closing record;
      record.close_node = close;
      record.position = q;
      res.openings[o].closings.push_back(std::move(record));
    }
  }
  res.openings[o].searched_below = position;
}

// Finds the spans the back-reference's group can have at the position: for
// each opening of the group, the closings whose text the subject repeats
// from the position, in order until the first that it does not.
// A first resolution is done once; `again` asks for another after empty
// resolutions at the position opened new ways to the back-reference.
int resolve(match_context &match, backref_resolution &res, node_index backref,
            std::int64_t position, bool again) {
  if (!again && has_entry(res, backref, position))
    return PATTERN_OK;

  pattern_automaton &dfa = *match.automaton;
  const std::int64_t group = node_at(dfa, backref).operand.group;
  const pattern_input &input = match.input;
  for (std::size_t o = 0; o < res.openings.size(); ++o) {
    if (node_at(dfa, res.openings[o].open_node).operand.group != group)
      continue;
    find_closings(match, res, o, position);
    const std::int64_t start = res.openings[o].position;
    // Length of the group's text compared so far, equal to the subject's.
    std::int64_t compared = 0;
    for (std::size_t c = 0; c < res.openings[o].closings.size(); ++c) {
      pattern_charge_work(match);
      const std::int64_t end = res.openings[o].closings[c].position;
      bool mismatch = false;
      for (; start + compared < end && !mismatch; ++compared) {
        const std::int64_t at = position + compared;
        if (at >= input.stop) {
          mismatch = true;
          break;
        }
        if (at >= input.valid_length &&
            pattern_ensure_window(match, std::min(position + end - start, input.stop)))
          throw pattern_space_exhausted{};
        mismatch = input.byte_at(start + compared) != input.byte_at(at);
      }
      if (mismatch)
        break;
      if (int err = try_closing(match, res, o, c, backref, position))
        return err;
    }
  }
  return PATTERN_OK;
}

}  // namespace

void backref_resolution_reset(backref_resolution &res, const pattern_automaton &dfa) {
  res.openings.clear();
  res.entries.clear();
  res.path_slots = 0;
  res.spans_position = -1;
  res.spans_here.clear();
  res.openings.reserve(static_cast<std::size_t>(2 * dfa.backref_count));
  res.entries.reserve(static_cast<std::size_t>(2 * dfa.backref_count));
}

std::size_t backref_first_entry(const backref_resolution &res, std::int64_t position) {
  const auto it = std::lower_bound(
      res.entries.begin(), res.entries.end(), position,
      [](const backref_entry &entry, std::int64_t p) { return entry.position < p; });
  return static_cast<std::size_t>(it - res.entries.begin());
}

void backref_record_openings(match_context &match, backref_resolution &res,
                             std::int64_t position, const node_set &nodes) {
  const pattern_automaton &dfa = *match.automaton;
  for (node_index n : nodes.elements) {
    const automaton_node &node = node_at(dfa, n);
    if (node.kind != TOK_GROUP_OPEN || !group_recorded(dfa, node.operand.group))
      continue;
    bool known = false;
    for (auto o = res.openings.rbegin(); o != res.openings.rend() && o->position == position;
         ++o)
      known |= o->open_node == n;
    if (known)
      continue;
    group_opening opening;
    opening.position = position;
    opening.open_node = n;
    res.openings.push_back(std::move(opening));
  }
}

int backref_step(match_context &match, backref_resolution &res, std::int64_t position) {
  pattern_automaton &dfa = *match.automaton;
  // Empty resolutions add nodes at this position, which may reach other
  // back-references here, or reach earlier ones by new ways: repeat until
  // a round adds no entry.
  for (bool again = false;; again = true) {
    const automaton_state *here = match.state_log[static_cast<std::size_t>(position)];
    if (!here)
      return PATTERN_OK;
    const node_set nodes = here->nodes;
    const std::size_t first_new = res.entries.size();
    for (node_index b : nodes.elements) {
      const automaton_node &node = node_at(dfa, b);
      if (node.kind != TOK_BACKREF)
        continue;
      if (node.constraint &&
          !next_conditions_hold(node.constraint, match.context_at(position)))
        continue;
      if (int err = resolve(match, res, b, position, again))
        return err;
    }
    if (res.entries.size() == first_new)
      return PATTERN_OK;
    for (std::size_t e = first_new; e < res.entries.size(); ++e) {
      const backref_entry entry = res.entries[e];
      const std::int64_t length = entry.group_end - entry.group_start;
      const node_index dest =
          length == 0 ? dfa.epsilon_dests[static_cast<std::size_t>(entry.node)][0]
                      : dfa.next_of[static_cast<std::size_t>(entry.node)];
      if (dest < 0)
        continue;
      const std::int64_t to = position + length;
      automaton_state *&slot = match.state_log[static_cast<std::size_t>(to)];
      // Logged sets are unions of closures: holding the destination, the
      // state holds its closure too.
      if (slot && node_set_contains(slot->entrance_nodes(), dest))
        continue;
      node_set destination = dfa.closures[static_cast<std::size_t>(dest)];
      if (slot)
        node_set_merge(destination, slot->entrance_nodes());
      slot = state_acquire_with_context(dfa, destination, match.context_at(to - 1));
      if (length == 0)
        backref_record_openings(match, res, position,
                                dfa.closures[static_cast<std::size_t>(dest)]);
    }
  }
}
