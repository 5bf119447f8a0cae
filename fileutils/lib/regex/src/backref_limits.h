// Limits of sifting through a back-reference: the group span the
// back-reference was resolved with must stay the group's last span between
// that span's start and the back-reference.
#pragma once

#include "backref_resolution.h"

#include <compare>
#include <cstdint>
#include <vector>

// A sift asks about positions at or before the back-references its limits
// come from, so a limit needs no position of its back-reference.
struct sift_limit {
    std::int64_t start;
    std::int64_t end;
    std::int64_t group;

    auto operator<=>(const sift_limit&) const = default;
};

// Whether a move between two (node, position) pairs keeps both on the same
// side of every limit's span: before it, inside it or after it. Adds what
// it looked at to the resolution's `limit_steps`.
bool limits_allow_move(const pattern_automaton& dfa, backref_resolution& res, const std::vector<sift_limit>& limits,
                       node_index from, std::int64_t from_position, node_index to, std::int64_t to_position);

// Removes from a set closed from sifted nodes the nodes that would open or
// close a limited group where its span forbids it.
void limits_apply(const pattern_automaton& dfa, const std::vector<sift_limit>& limits, std::int64_t position,
                  const node_set& sifted, node_set& set);
