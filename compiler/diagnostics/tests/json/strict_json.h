// A strict checker of JSON texts: the grammar of the JSON standard and
// nothing more (no byte-order mark, no NaN, no lone surrogate escapes), in
// UTF-8 throughout (no overlong forms, no surrogates, nothing above U+10FFFF).
#pragma once

#include <string>
#include <string_view>

// Empty when text is one JSON value with optional white space around it;
// otherwise what is wrong and at which byte.
std::string strict_json_error(std::string_view text);
