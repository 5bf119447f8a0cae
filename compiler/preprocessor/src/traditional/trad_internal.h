// The pieces of traditional mode: the output line, the scan state of a
// logical line, macro calls in progress, and the helpers they share.
#pragma once

#include "preprocessor/traditional.h"

#include <cstddef>

enum trad_lex_state {
    TRAD_NONE = 0,
    TRAD_CALL_OPEN = 1,      // a function-like macro's name was seen; its "(" is expected
    TRAD_CALL_ARGS = 2,      // collecting arguments
    TRAD_DEFINED = 3,        // "defined" in a condition
    TRAD_DEFINED_PAREN = 4,  // "defined" and "("
    TRAD_HASH = 5,           // "#" in a condition
    TRAD_PREDICATE = 6,      // the name after it
    TRAD_ANSWER = 7,         // its parenthesised answer
};

// A call in progress. offsets[0] is where the call began in trad_out;
// offsets[i] is just after the separator that ends argument i.
struct trad_call {
    pool_buffer* storage;  // holds the offsets
    std::size_t* offsets;
    ident_node* node;
    std::size_t name_offset;
    location_t line;
    unsigned param_count;  // 1 for the built-ins
    unsigned argc;
};

struct trad_text {
    const unsigned char* text;
    std::size_t length;
};

inline std::size_t trad_out_offset(const cpp_engine* engine, const unsigned char* at)
{
    return static_cast<std::size_t>(at - cpp_internals(engine)->trad_out.base);
}

// Makes room in trad_out for needed more bytes (plus three: two to close an
// unterminated comment, one for a terminator); trad_out.cursor is kept.
void trad_make_room(cpp_engine* engine, std::size_t needed);

// From the first letter of an identifier at p: copies it to trad_out, sets
// the context's cursor after it and returns its node.
ident_node* trad_lex_identifier(cpp_engine* engine, const unsigned char* p);
// p is at the "*" of a "/*": handles the comment (copied, dropped or made
// a blank) and returns the position after it.
const unsigned char* trad_copy_comment(cpp_engine* engine, const unsigned char* p, bool in_define);
// Copies blanks (and, with comments, comments) to trad_out; the position of
// the first other character.
const unsigned char* trad_skip_white(cpp_engine* engine, const unsigned char* p, bool with_comments);

bool trad_is_function_like(const ident_node* node);
// Pushes a pool copy of the text, ended by a newline, as a context of node.
void trad_push_text_copy(cpp_engine* engine, ident_node* node, const unsigned char* text, std::size_t length);
// A disabled macro whose expansion would recurse; reported.
bool trad_recursive_macro(cpp_engine* engine, ident_node* node);
void trad_push_replacement(cpp_engine* engine, ident_node* node);
void trad_start_call(cpp_engine* engine, trad_call& call, ident_node* node, std::size_t name_offset);
void trad_release_call(cpp_engine* engine, trad_call& call);
void trad_end_argument(trad_call& call, std::size_t offset);
// At the ")" that closes a call: true when the call was replaced by its
// expansion, pushed as the new context.
bool trad_finish_call(cpp_engine* engine, trad_call& call, const unsigned char* cur);
// Argument i (from 1) of the call, as collected in trad_out.
trad_text trad_argument_text(const cpp_engine* engine, const trad_call& call, unsigned i);
// The ")" of a built-in's call: true when its text was pushed.
bool trad_finish_builtin_call(cpp_engine* engine, trad_call& call, const unsigned char* resume);
// Saves trad_out as the next piece of the macro's body.
void trad_save_replacement(cpp_engine* engine, macro_def* macro, unsigned arg_index);
