// Traditional preprocessing: the input is treated as text. Logical lines are
// copied into the engine's output line (trad_out) with macros expanded by
// text substitution; directives still run through the directive code, which
// reads the copied line through an overlay of the current buffer.
#pragma once

#include "preprocessor/engine.h"
#include "preprocessor/macro_def.h"

#include <cstddef>

// Makes the next logical line of output available in trad_out; false at the
// end of input (the last buffer has then been popped).
bool trad_read_line(cpp_engine* engine);
// Copies one logical line of the current context into trad_out; false when
// the line was a directive, which has been run. macro is the macro being
// defined, if any; builtin_arg copies the argument of a built-in.
bool _cpp_copy_logical_line(cpp_engine* engine, macro_def* macro, bool builtin_arg);

// The current buffer reads the text until trad_remove_overlay.
void trad_overlay_buffer(cpp_engine* engine, const unsigned char* text, std::size_t length);
void trad_remove_overlay(cpp_engine* engine);

// The definition of the macro whose name the directive code has just read,
// or null when its parameter list is malformed.
macro_def* trad_define_macro(cpp_engine* engine);
// The body as written, with the parameter names in place of the arguments.
std::size_t trad_replacement_length(const macro_def* macro);
unsigned char* trad_copy_replacement(const macro_def* macro, unsigned char* destination);
// The redefinition test of two traditional definitions: white space outside
// quotes counts as one blank.
bool trad_expansions_differ(const macro_def* a, const macro_def* b);
