// Built-in macros: names whose expansion is computed where they are used.
#pragma once

#include "preprocessor/engine.h"

#include <cstddef>
#include <ctime>

// What get_source_time found.
enum source_time_kind : int {
    SOURCE_TIME_FIXED = -1,    // the client supplied it
    SOURCE_TIME_CURRENT = -2,  // the system clock
    SOURCE_TIME_UNKNOWN = -3,  // the clock failed; errno holds the reason
};

// The expansion text of a built-in node, NUL-terminated; location is where
// the expansion is considered to happen.
const unsigned char* _cpp_builtin_macro_text(cpp_engine* engine, ident_node* node, location_t location);
// Pushes the expansion as a one-token context; 0 when the name is handed out
// as it is. "_Pragma" goes to the pragma operator.
int expand_builtin_macro(cpp_engine* engine, ident_node* node, location_t location, location_t expansion_location);
// The time the date and time built-ins are based on, computed once.
source_time_kind get_source_time(cpp_engine* engine, std::time_t* time);
// Copies text with a backslash before each '"' and '\\' and each newline
// written as "\n"; returns the end of the copy.
unsigned char* quote_string_chars(unsigned char* destination, const unsigned char* text, std::size_t length);
