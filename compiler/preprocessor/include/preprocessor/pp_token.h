// Preprocessing tokens: the record the lexer fills and every consumer reads.
#pragma once

#include "cpp_services/cpp_services.h"

#include <cstdint>

struct ident_node;

enum pp_token_flag : std::uint16_t {
    TF_PREV_WHITE = 0x1,  // white space or a comment before the token
    TF_DIGRAPH = 0x2,     // spelled as a digraph
    TF_STRINGIFY = 0x4,
    TF_PASTE_LEFT = 0x8,
    TF_NAMED_OP = 0x10,  // an operator spelled as a C++ word; the value holds the node
    TF_PREV_FALLTHROUGH = 0x20,
    TF_COLON_SCOPE = 0x80,  // ":" directly followed by ":" where "::" is not one token
    TF_SP_DIGRAPH = 0x100,
    TF_SP_PREV_WHITE = 0x200,
    TF_NO_EXPAND = 0x400,
    TF_PRAGMA_OP = 0x800,
    TF_BOL = 0x1000,  // first token of a line
};

enum spelling_category : unsigned char {
    SPELL_OPERATOR = 0,
    SPELL_IDENT = 1,
    SPELL_LITERAL = 2,
    SPELL_NONE = 3,
};

// Which member of pp_token::value is valid (cpp_token_value_kind).
enum token_value_kind : int {
    TV_NODE = 0,
    TV_SOURCE = 1,
    TV_LITERAL = 2,
    TV_ARG_NUMBER = 3,
    TV_PASTE_NUMBER = 4,
    TV_PRAGMA_NUMBER = 5,
    TV_NONE = 6,
};

struct pp_token {
    location_t location;  // first: the diagnostics read it through the record's address
    pp_token_kind kind;
    std::uint16_t flags;
    union {
        struct {
            ident_node* node;
            ident_node* spelling;  // the word as written (differs when it holds universal character names)
        } ident;
        struct {
            std::uint32_t length;
            const unsigned char* text;
        } literal;
        struct {
            std::uint32_t number;
            ident_node* spelling;
        } macro_arg;
        std::uint32_t paste_number;   // "##"
        const pp_token* source;       // PADDING
        std::uint32_t pragma_number;  // PRAGMA
    } value;
};

token_value_kind cpp_token_value_kind(const pp_token* token);
