// Storage of the macro maps' token locations: one arena per set, in which an
// expansion that recorded the same locations as the previous expansion of
// its macro shares that one's array.
#pragma once

#include <cstddef>

#include "diagnostics/line_map.h"

// A zeroed array of the given number of slots that lives as long as the set.
location_t* macro_tokens_allocate(line_map_set* set, size_t slots);

// Lets the newest macro map share its token locations with the previous
// expansion of the same macro when all of them were recorded and are equal,
// giving its own array back. Called before a newer map is added; a map with
// tokens still unrecorded keeps its own array.
void macro_tokens_share_newest(line_map_set* set);

// Frees the arena of a set whose resize_hook is realloc_or_exit.
void macro_tokens_free(line_map_set* set);
