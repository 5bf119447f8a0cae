// Marking the saved switches that specs mention as valid, so that they are
// not reported as unrecognised.
#pragma once

// Scans one term list of a "%{" (braced) or "%<"/"%>" (not braced) construct
// starting at position; returns the position after it.
const char* mark_referenced_switches(const char* position, bool user_set, bool braced);
// The walk over every compiler row, named spec and the link command spec.
void validate_all_switches();
