// The directive names offered to the client's spelling-suggestion hook.
#pragma once

// The names in table order, ended by a null entry.
const char* const* directive_name_candidates();
