// Expansion of locations of global_line_maps to file, line and column.
#pragma once

#include <cstdint>
#include <cstdio>

#include "diagnostics/location.h"

expanded_location expand_location_1(location_t loc, bool to_expansion_point, location_aspect aspect);
// The callback the line maps and annotated locations use (spelling point).
expanded_location linemap_client_expand_location(location_t loc, location_aspect aspect);
expanded_location location_expand_spelling(location_t loc, location_aspect aspect);
// Expansion to the outermost expansion point, caret aspect.
expanded_location location_expand(location_t loc);
// The translated "<built-in>".
const char* builtin_file_name();

// Location operations on global_line_maps.
bool location_is_builtin(location_t loc);
location_t location_expansion_point(location_t loc);
// loc, or its expansion point when only that lies outside system headers.
location_t location_outside_system_macro(location_t loc);
location_t location_make(location_t caret, location_t start, location_t finish);
location_t location_make_from_range(location_t caret, location_pair range);
location_t location_add_discriminator(location_t loc, uint32_t discriminator);
bool location_has_discriminator(location_t loc);
uint32_t location_discriminator(location_t loc);

// Dumps of the process-wide line maps: every map with its locations and
// source lines, and the statistics of the line tables on standard error.
void dump_location_info(FILE* stream);
void dump_linemap_statistics();
