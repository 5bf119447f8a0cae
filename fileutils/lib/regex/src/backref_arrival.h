// Arrival checks of the back-reference resolution: whether one node can be
// reached at a position from another, stepping forward through the subject
// along an arrival path that later checks resume.
#pragma once

#include "backref_resolution.h"

// Forgets what a path computed, and any span length it was kept to; the
// path stays listed where it was.
void arrival_path_reset(backref_resolution& res, arrival_path& path);

bool is_boundary(const automaton_node& node, boundary_kind kind, std::int64_t group);

// Whether the target node is reached at its position from the top node at
// its position, without passing another boundary of the group of the given
// kind, following cached resolutions on the way. The path keeps what was
// computed for later calls.
bool arrival_check(match_context& match, backref_resolution& res, arrival_path& path, node_index top_node,
                   std::int64_t top_position, node_index target_node, std::int64_t target_position, boundary_kind kind);
