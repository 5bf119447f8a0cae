// The pieces of the built-in macro texts.
#pragma once

#include "preprocessor/engine.h"

// The number in decimal, in the unaligned pool.
const unsigned char* builtin_number_text(cpp_engine* engine, unsigned number);
// The warning about date and time built-ins, when enabled.
void warn_date_time_builtin(cpp_engine* engine, const ident_node* node);
// "__DATE__" or "__TIME__" as a quoted text, computed once per engine.
const unsigned char* date_time_text(cpp_engine* engine, bool date);
// "__TIMESTAMP__": the current file's modification time as a quoted text,
// computed once per buffer; 1 for a buffer without a file.
const unsigned char* timestamp_text(cpp_engine* engine);
// The value of "__has_include" or "__has_include_next", operand read here.
unsigned has_include_value(cpp_engine* engine, const ident_node* node, bool next);
