// The weighted edit distance behind every "did you mean" hint of the option
// machinery, and the choice of the closest candidate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "containers/heap_vector.h"

// Half-edits: an ordinary edit costs 2, a change of letter case only 1.
std::uint32_t weighted_edit_distance(const char* s, std::size_t s_length, const char* t, std::size_t t_length);
std::uint32_t weighted_edit_distance_strings(const char* s, const char* t);
// The largest distance still worth suggesting.
std::uint32_t get_edit_distance_cutoff(std::size_t goal_length, std::size_t candidate_length);
// The closest candidate to the target, or null.
const char* find_closest_string(const char* target, const heap_vector<const char*>* candidates);
