// The macro-expanding token loop and its context stack.
#pragma once

#include "diagnostics/line_map.h"
#include "preprocessor/engine.h"
#include "preprocessor/macro_def.h"

// One argument of a function-like macro invocation.
struct macro_arg {
    const pp_token** first;     // as written, ended by &end_arg; null: a variadic argument left out
    const pp_token** expanded;  // fully expanded; null until needed
    const pp_token* stringified;
    std::uint32_t count;
    std::uint32_t expanded_count;
    location_t* locations;           // parallel to first, when tracking
    location_t* expanded_locations;  // parallel to expanded, when tracking
    // first and locations point into the argument being pre-expanded that
    // the tokens were read from; its slot after them holds another token.
    bool borrowed;
    // For each token of first, the distance from a "(" to its ")" when the
    // tokens between read back unchanged (see argument_groups.cpp), else 0;
    // null when not known. Owned unless borrowed from the lender's.
    const std::uint32_t* group_ends;
    bool owns_group_ends;
};

const pp_token* _cpp_next_token(cpp_engine* engine, location_t* location);
// A temporary PADDING token standing for the white space before source.
const pp_token* padding_token(cpp_engine* engine, const pp_token* source);
// 0 nothing expanded, 1 a context was pushed, 2 deferred-pragma tokens come first.
int enter_macro_expansion(cpp_engine* engine, ident_node* node, const pp_token* name, location_t location);

// The macro node of a context (through its expansion record when tracked).
// Whether the context hands out virtual locations; whether it walks tokens
// by value.
inline bool context_tracks_locations(const macro_context* context)
{
    return context->storage_kind == CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS ||
           context->storage_kind == CONTEXT_TOKENS_WITH_LOCATIONS;
}
inline bool context_walks_tokens(const macro_context* context)
{
    return context->storage_kind == CONTEXT_TOKENS || context->storage_kind == CONTEXT_TOKENS_WITH_LOCATIONS;
}
inline ident_node* context_macro(const macro_context* context)
{
    if (context_tracks_locations(context)) {
        const auto* record = static_cast<const expansion_record*>(context->macro);
        return record != nullptr ? record->macro : nullptr;
    }
    return static_cast<ident_node*>(context->macro);
}
void _cpp_pop_context(cpp_engine* engine);
// Frees the context records kept above the bottom context; none may be in use.
void free_contexts_above_base(cpp_engine* engine);
void _cpp_backup_tokens(cpp_engine* engine, unsigned count);
void push_token_context(cpp_engine* engine, ident_node* macro, const pp_token* tokens, unsigned count);
void push_pointer_context(cpp_engine* engine, ident_node* macro, pool_buffer* storage, const pp_token** tokens,
                          unsigned count);
// The context owns storage; locations (parallel to tokens) is freed with it
// when storage is given.
void push_tracked_context(cpp_engine* engine, ident_node* macro, pool_buffer* storage, location_t* locations,
                          const pp_token** tokens, unsigned count);
// A macro's body by value, its tokens at first_location and after.
void push_tracked_body_context(cpp_engine* engine, ident_node* macro, const pp_token* tokens, unsigned count,
                               location_t first_location);
void push_text_context(cpp_engine* engine, ident_node* macro, const unsigned char* text, std::size_t length);
// Appends a token pointer at storage's cur and, with locations, its location
// (virtual through the map when one is given).
void tokens_buff_add_token(pool_buffer* storage, location_t* locations, const pp_token* token, location_t location,
                           location_t definition_location, const macro_line_map* map, unsigned index);

bool check_argument_count(cpp_engine* engine, const macro_def* macro, ident_node* node, unsigned argc);
// Collects the arguments after "(": the argument array (in storage), or null
// after an error. Deferred-pragma tokens met on the way go to pragma_tokens.
macro_arg* collect_macro_args(cpp_engine* engine, ident_node* node, pool_buffer** storage, pool_buffer** pragma_tokens);
// Pastes rhs onto lhs; on failure lhs keeps its spelling without TF_PASTE_LEFT.
bool paste_two_tokens(cpp_engine* engine, location_t location, const pp_token** lhs, const pp_token* rhs);
// Counts down to the header name of a module import and rewrites it as the
// path of its header unit.
const pp_token* rewrite_header_unit_name(cpp_engine* engine, const pp_token* token);
// Pastes the operands that start at lhs, taken from the current context.
void paste_all_tokens(cpp_engine* engine, const pp_token* lhs, location_t lhs_location);

// Lexes one token with the direct lexer into the slot.
pp_token* scan_token_into(cpp_engine* engine, pp_token* slot);
