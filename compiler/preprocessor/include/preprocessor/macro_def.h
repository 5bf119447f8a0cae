// The macro record: one definition of a macro name (or one answer of an
// assertion), kept in the engine's aligned pool for the engine's lifetime.
#pragma once

#include "preprocessor/ident_node.h"
#include "preprocessor/pp_token.h"

#include <cstddef>
#include <cstdint>

enum macro_kind : unsigned {
    MACRO_TOKENS = 0,     // the body is tokens
    MACRO_ASSERTION = 1,  // an assertion answer
    MACRO_TEXT = 2,       // a traditional-mode body text
};

struct macro_def {
    // The parameters' spelling nodes, in order; null for object-like macros.
    // In an assertion answer: the next answer of the same predicate.
    ident_node** params;
    location_t line;            // the "#define"
    std::uint32_t count;        // body tokens, trailing extra "##" included; the text length for MACRO_TEXT
    std::uint16_t param_count;  // the anonymous variadic parameter counts as one
    std::uint8_t lazy;          // nonzero: the client must finish the definition; the cookie is lazy - 1
    unsigned kind : 2;          // macro_kind
    unsigned function_like : 1;
    unsigned variadic : 1;  // the last parameter is variadic
    unsigned from_system_header : 1;
    unsigned used : 1;
    unsigned extra_tokens : 1;  // the body ends with "##" tokens kept only for rendering
    union {
        pp_token first_token;       // count tokens start here (MACRO_TOKENS, MACRO_ASSERTION)
        const unsigned char* text;  // MACRO_TEXT
    } body;
};

// Bytes of a record with that many body tokens.
inline constexpr std::size_t macro_record_size(std::size_t tokens)
{
    return offsetof(macro_def, body) + tokens * sizeof(pp_token);
}
static_assert(offsetof(macro_def, body) % alignof(pp_token) == 0);

inline pp_token* macro_tokens(macro_def* macro) { return &macro->body.first_token; }
inline const pp_token* macro_tokens(const macro_def* macro) { return &macro->body.first_token; }

// The replacement list without the trailing extra "##" tokens.
std::uint32_t macro_real_token_count(const macro_def* macro);
