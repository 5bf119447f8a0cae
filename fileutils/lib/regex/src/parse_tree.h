// The binary parse tree the parser builds and the construction lowers.
#pragma once

#include "automaton.h"

#include <deque>

struct parse_tree_node {
    parse_tree_node* parent = nullptr;
    parse_tree_node* left = nullptr;
    parse_tree_node* right = nullptr;
    parse_tree_node* first = nullptr;
    parse_tree_node* next = nullptr;
    automaton_node token{};
    std::int64_t node_index = -1;
};

// Storage of every tree node of one compile; nodes are released together.
struct parse_tree_pool {
    std::deque<parse_tree_node> nodes;
    ~parse_tree_pool();
};

// A new node that becomes the parent of its children; throws
// pattern_space_exhausted past the tree-size limit.
parse_tree_node* parse_tree_new_node(parse_tree_pool& pool, parse_tree_node* left, parse_tree_node* right,
                                     automaton_node token);
// Copies a subtree; the copies share operands and are marked duplicated.
parse_tree_node* parse_tree_duplicate(parse_tree_pool& pool, const parse_tree_node* root);
