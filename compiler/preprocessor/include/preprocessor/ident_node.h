// Identifier nodes: one per distinct identifier, interned in the engine's
// string pool, carrying the macro, directive and operator meaning of the word.
#pragma once

#include "containers/string_pool.h"

#include <cstdint>

struct macro_def;

enum ident_node_flag : std::uint16_t {
    NF_OPERATOR = 1,  // C++ named operator
    NF_POISONED = 2,
    NF_DIAGNOSE = 4,  // the lexer must check this name
    NF_WARN = 8,      // warn when redefined or undefined
    NF_DISABLED = 16,
    NF_USED = 32,
    NF_CONDITIONAL = 64,
    NF_WARN_OPERATOR = 128,
    NF_MODULE = 256,
};

enum ident_node_type : unsigned char {
    NODE_PLAIN = 0,
    NODE_MACRO_ARG = 1,
    NODE_USER_MACRO = 2,
    NODE_BUILTIN_MACRO = 3,
};

struct ident_node {
    string_pool_entry entry;
    // Bit 0 is_directive; bits 1-7 the directive index, or the operator kind
    // of a named operator; bits 8-15 the client's code; bits 16-24 the node
    // flags; bits 25-26 the node type. Use the accessors below.
    std::uint32_t bits;
    std::uint32_t deferred_cookie;  // deferred-definition cookie
    union {
        macro_def* macro;         // NODE_USER_MACRO
        int builtin;              // NODE_BUILTIN_MACRO: a builtin_kind
        std::uint32_t arg_index;  // NODE_MACRO_ARG, while a definition is parsed
    } value;
};

inline bool node_is_directive(const ident_node* node) { return node->bits & 1u; }
inline unsigned node_directive_or_operator(const ident_node* node) { return (node->bits >> 1) & 0x7fu; }
inline void node_set_directive(ident_node* node, unsigned index)
{
    node->bits = (node->bits & ~0xffu) | 1u | ((index & 0x7fu) << 1);
}
inline void node_set_operator(ident_node* node, unsigned kind)
{
    node->bits = (node->bits & ~0xffu) | ((kind & 0x7fu) << 1);
}
inline unsigned node_client_code(const ident_node* node) { return (node->bits >> 8) & 0xffu; }
inline void node_set_client_code(ident_node* node, unsigned code)
{
    node->bits = (node->bits & ~0xff00u) | ((code & 0xffu) << 8);
}
inline unsigned node_flags(const ident_node* node) { return (node->bits >> 16) & 0x1ffu; }
inline bool node_has_flag(const ident_node* node, unsigned flag) { return node_flags(node) & flag; }
inline void node_add_flags(ident_node* node, unsigned flags) { node->bits |= (flags & 0x1ffu) << 16; }
inline void node_clear_flags(ident_node* node, unsigned flags) { node->bits &= ~((flags & 0x1ffu) << 16); }
inline ident_node_type node_type(const ident_node* node)
{
    return static_cast<ident_node_type>((node->bits >> 25) & 3u);
}
inline void node_set_type(ident_node* node, ident_node_type type)
{
    node->bits = (node->bits & ~(3u << 25)) | (static_cast<std::uint32_t>(type) << 25);
}
inline bool node_is_macro(const ident_node* node) { return node_type(node) >= NODE_USER_MACRO; }
inline const char* node_name(const ident_node* node) { return reinterpret_cast<const char*>(node->entry.text); }
