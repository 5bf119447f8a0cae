// Strictly ascending sets of automaton node indexes.
#pragma once

#include <cstdint>
#include <vector>

using node_index = std::int64_t;

struct node_set {
    std::vector<node_index> elements;

    std::int64_t count() const { return static_cast<std::int64_t>(elements.size()); }
    bool empty() const { return elements.empty(); }
    node_index operator[](std::int64_t i) const { return elements[static_cast<std::size_t>(i)]; }
};

// Index of the node in the set plus 1, or 0 when absent.
std::int64_t node_set_contains(const node_set& set, node_index node);
// Inserts keeping the order; false when memory runs out.
bool node_set_insert(node_set& set, node_index node);
// Appends a node known to be above every element.
bool node_set_append(node_set& set, node_index node);
bool node_set_copy(node_set& destination, const node_set& source);
// The destination receives the ordered union of two sets.
bool node_set_union(node_set& destination, const node_set& a, const node_set& b);
// Adds the source's nodes to the destination in place.
bool node_set_merge(node_set& destination, const node_set& source);
// Adds to the destination every node present in both sets.
bool node_set_add_intersection(node_set& destination, const node_set& a, const node_set& b);
bool node_set_equal(const node_set& a, const node_set& b);
void node_set_remove_at(node_set& set, std::int64_t index);
