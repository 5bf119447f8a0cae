// Turning a parse tree into the node automaton.
#pragma once

#include "parse_tree.h"

struct pattern_buffer;

// Group merging, lowering, numbering, links and epsilon closures; throws
// pattern_space_exhausted past the size limits.
void automaton_analyse(pattern_automaton& dfa, pattern_buffer& buffer, parse_tree_node*& root, parse_tree_pool& pool);
// Lets patterns that need no wide characters match UTF-8 byte by byte.
void automaton_simplify_utf8(pattern_automaton& dfa);
// The initial states of the four preceding contexts.
void automaton_build_initial_states(pattern_automaton& dfa);
// The bit of a group in the automaton's sets of groups ahead.
std::uint64_t automaton_group_bit(std::int64_t group);
