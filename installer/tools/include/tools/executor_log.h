// The executor's record writer. `output_log` and `pretty` are exported from
// the executor's dynamic symbol table under exactly these names, so that the
// script library loaded into the process writes through them.
#pragma once

#include <ostream>
#include <string>

// True when the executor colours its output; set once at start.
extern bool pretty;

// Writes one "log" record to standard error and flushes it.
void output_log(const std::string& level, const std::string& colour, const std::string& where,
                const std::string& message, const std::string& detail);

// Writes ESC "[" colour ";1m" to `out` when `pretty`, else nothing.
void emit_colour(std::ostream& out, const std::string& colour);
