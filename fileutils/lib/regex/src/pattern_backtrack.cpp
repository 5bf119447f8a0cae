// Matching patterns with back-references: a depth-first walk over the
// node automaton in the order of preference, with an explicit stack.
#include "pattern_search.h"

#include "fileutils/pattern.h"

#include "path_memo.h"

#include <cstring>
#include <vector>

namespace {

// Upper bound of the steps one call may take before giving up with
// REG_ESPACE; each remembered path state costs about one step.
constexpr std::int64_t BACKTRACK_STEP_LIMIT = std::int64_t{1} << 19;
// Upper bound of the memory held by paths waiting on the stack, and of
// the memory of the points already walked from.
constexpr std::size_t BACKTRACK_STACK_BYTES = std::size_t{64} << 20;
constexpr std::size_t BACKTRACK_MEMO_BYTES = std::size_t{64} << 20;

struct path_state {
  node_index node;
  std::int64_t position;
  std::vector<match_span> spans;
  std::vector<match_span> previous;
  node_set passed;

  std::size_t bytes() const {
    return sizeof(*this) + 2 * spans.size() * sizeof(match_span) +
           passed.elements.size() * sizeof(node_index);
  }
};

void update_spans(const automaton_node &node, path_state &s) {
  if (node.kind != TOK_GROUP_OPEN && node.kind != TOK_GROUP_CLOSE)
    return;
  const std::size_t g = static_cast<std::size_t>(node.operand.group) + 1;
  if (g >= s.spans.size())
    return;
  if (node.kind == TOK_GROUP_OPEN) {
    s.spans[g] = match_span{s.position, -1};
    return;
  }
  if (s.spans[g].start < s.position) {
    s.spans[g].end = s.position;
    s.previous = s.spans;
  } else if (node.optional_group && s.previous[g].start != -1) {
    s.spans = s.previous;
  } else {
    s.spans[g].end = s.position;
  }
}

bool constraint_holds(const match_context &match, const automaton_node &node,
                      std::int64_t position) {
  if (!node.constraint)
    return true;
  return prev_conditions_hold(node.constraint, match.context_at(position - 1)) &&
         next_conditions_hold(node.constraint, match.context_at(position));
}

// Length of the group's text when it repeats at the position, else -1.
std::int64_t backref_length(const match_context &match, const path_state &s,
                            std::int64_t group) {
  const std::size_t g = static_cast<std::size_t>(group) + 1;
  if (g >= s.spans.size())
    return -1;
  const match_span span = s.spans[g];
  if (span.start < 0 || span.end < span.start)
    return -1;
  const std::int64_t length = span.end - span.start;
  if (s.position + length > match.input.stop)
    return -1;
  if (std::memcmp(match.input.converted + span.start, match.input.converted + s.position,
                  static_cast<std::size_t>(length)) != 0)
    return -1;
  return length;
}

}  // namespace

int pattern_backtrack_at(match_context &match, const pattern_buffer &buffer,
                         std::int64_t candidate, std::size_t span_count,
                         match_span *out) {
  const pattern_automaton &dfa = *match.automaton;
  path_memo visited(BACKTRACK_MEMO_BYTES);
  std::vector<path_state> stack;
  std::size_t stack_bytes = 0;
  path_state first;
  first.node = dfa.first_node;
  first.position = candidate;
  first.spans.assign(buffer.re_nsub + 1, match_span{-1, -1});
  first.spans[0] = match_span{candidate, -1};
  first.previous = first.spans;
  stack_bytes += first.bytes();
  stack.push_back(std::move(first));

  // The longest end wins; at one end the end node of lowest index, reached
  // first in the order of preference, gives the spans.
  std::int64_t best_end = -1;
  node_index best_node = -1;
  std::vector<match_span> best_spans;
  // No path can do better than the end of the subject at the first end node.
  node_index first_end = 0;
  while (dfa.nodes[static_cast<std::size_t>(first_end)].kind != TOK_END)
    ++first_end;
  const std::int64_t stop = match.input.stop;
  while (!stack.empty() && !(best_end == stop && best_node == first_end)) {
    path_state s = std::move(stack.back());
    stack.pop_back();
    stack_bytes -= s.bytes();
    for (;;) {
      if (++match.backtrack_steps > BACKTRACK_STEP_LIMIT)
        throw pattern_space_exhausted{};
      if (!visited.insert(s.node, s.position, s.spans, s.previous, s.passed))
        break;
      const automaton_node &node = dfa.nodes[static_cast<std::size_t>(s.node)];
      if (!constraint_holds(match, node, s.position))
        break;
      update_spans(node, s);
      if (node.kind == TOK_END) {
        if (s.position > best_end || (s.position == best_end && s.node < best_node)) {
          best_end = s.position;
          best_node = s.node;
          best_spans = s.spans;
        }
        break;
      }
      const node_set &dests = dfa.epsilon_dests[static_cast<std::size_t>(s.node)];
      if (is_epsilon_kind(node.kind)) {
        if (dests.empty())
          break;
        node_set_insert(s.passed, s.node);
        node_index chosen = dests[0];
        if (dests.count() > 1) {
          if (node_set_contains(s.passed, chosen)) {
            chosen = dests[1];
          } else {
            path_state other = s;
            other.node = dests[1];
            stack_bytes += other.bytes();
            if (stack_bytes > BACKTRACK_STACK_BYTES)
              throw pattern_space_exhausted{};
            stack.push_back(std::move(other));
          }
        }
        s.node = chosen;
        continue;
      }
      std::int64_t length;
      if (node.kind == TOK_BACKREF) {
        length = backref_length(match, s, node.operand.group);
        if (length < 0)
          break;
        if (length == 0) {
          node_set_insert(s.passed, s.node);
          s.node = dests[0];
          continue;
        }
      } else {
        length = node.accepts_multibyte
                     ? node_accepts_multibyte(dfa, s.node, match.input, s.position)
                     : 0;
        if (length == 0) {
          if (!node_accepts_byte(match, s.node, s.position))
            break;
          length = 1;
        }
      }
      s.position += length;
      s.node = dfa.next_of[static_cast<std::size_t>(s.node)];
      s.passed.elements.clear();
      if (s.node < 0)
        break;
    }
  }
  if (best_end < 0)
    return REG_NOMATCH;
  best_spans[0].end = best_end;
  for (std::size_t i = 0; i < span_count; ++i)
    out[i] = best_spans[i];
  return PATTERN_OK;
}
