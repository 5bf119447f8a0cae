// A set of locations (0 and 1 are never members).
#pragma once

#include "diagnostics/location.h"

struct location_set;

location_set* location_set_create();
void location_set_destroy(location_set* set);
// Adds loc; returns true when it was already present.
bool location_set_insert(location_set* set, location_t loc);
