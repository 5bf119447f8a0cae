// Expansion of locations of global_line_maps to file, line and column.
#pragma once

#include "diagnostics/location.h"

expanded_location expand_location_1(location_t loc, bool to_expansion_point,
                                    location_aspect aspect);
// The callback the line maps and annotated locations use (spelling point).
expanded_location linemap_client_expand_location(location_t loc, location_aspect aspect);
expanded_location location_expand_spelling(location_t loc, location_aspect aspect);
// Expansion to the outermost expansion point, caret aspect.
expanded_location location_expand(location_t loc);
// The translated "<built-in>".
const char *builtin_file_name();
