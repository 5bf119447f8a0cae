// Names the engine marks itself: the special built-in macros, the C++
// named operators and the module words.
#pragma once

#include "preprocessor/engine.h"

// The special built-ins that the options allow, as NODE_BUILTIN_MACRO nodes.
void cpp_mark_special_builtins(cpp_engine* engine);
// Makes the saved name a built-in again when it is one of the special names.
void cpp_restore_special_builtin(cpp_engine* engine, const pushed_macro* saved);
// Adds the flags to every named-operator word and stores its token kind.
void cpp_mark_named_operators(cpp_engine* engine, unsigned flags);
// Fills module_nodes and marks the words recognised at a line start.
void cpp_init_module_words(cpp_engine* engine);
