// The compiled automaton: nodes over pattern positions and the
// deterministic states built from them on demand.
#pragma once

#include "byte_set.h"
#include "node_set.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include <wctype.h>

struct pattern_input;
struct match_context;
struct parse_tree_pool;

// Node and token kinds.
enum token_kind : unsigned {
    TOK_NONE = 0,
    TOK_BYTE = 1,
    TOK_END = 2,
    TOK_BYTE_SET = 3,
    TOK_BACKREF = 4,
    TOK_ANY = 5,
    TOK_CHAR_SET = 6,
    TOK_ANY_UTF8 = 7,
    TOK_GROUP_OPEN = 8,
    TOK_GROUP_CLOSE = 9,
    TOK_ALT = 10,
    TOK_STAR = 11,
    TOK_ANCHOR = 12,
    TOK_CONCAT = 16,
    TOK_GROUP = 17,
    TOK_PLUS = 18,
    TOK_QUESTION = 19,
    TOK_BRACKET_OPEN = 20,
    TOK_BRACKET_CLOSE = 21,
    TOK_RANGE_DASH = 22,
    TOK_INTERVAL_OPEN = 23,
    TOK_INTERVAL_CLOSE = 24,
    TOK_BRACKET_NEGATE = 25,
    TOK_COLLATE_OPEN = 26,
    TOK_COLLATE_CLOSE = 27,
    TOK_EQUIV_OPEN = 28,
    TOK_EQUIV_CLOSE = 29,
    TOK_CLASS_OPEN = 30,
    TOK_CLASS_CLOSE = 31,
    TOK_WORD = 32,
    TOK_NOT_WORD = 33,
    TOK_SPACE = 34,
    TOK_NOT_SPACE = 35,
    TOK_TRAILING_BACKSLASH = 36,
};

inline bool is_epsilon_kind(unsigned kind) { return (kind & 8) != 0; }

// Constraint bits: conditions on the context before or at a node.
enum : unsigned {
    CON_PREV_WORD = 0x1,
    CON_PREV_NONWORD = 0x2,
    CON_NEXT_WORD = 0x4,
    CON_NEXT_NONWORD = 0x8,
    CON_PREV_NEWLINE = 0x10,
    CON_NEXT_NEWLINE = 0x20,
    CON_PREV_START = 0x40,
    CON_NEXT_END = 0x80,
    CON_WORD_EDGE = 0x100,
    CON_NOT_WORD_EDGE = 0x200,
};
inline constexpr unsigned CON_PREV_MASK = CON_PREV_WORD | CON_PREV_NONWORD | CON_PREV_NEWLINE | CON_PREV_START;
inline constexpr unsigned CON_NEXT_MASK = CON_NEXT_WORD | CON_NEXT_NONWORD | CON_NEXT_NEWLINE | CON_NEXT_END;

// Anchor kinds; each is the constraint of what it guards.
enum : unsigned {
    ANCHOR_IN_WORD = 0x5,
    ANCHOR_WORD_START = 0x6,
    ANCHOR_WORD_END = 0x9,
    ANCHOR_OUTSIDE_WORD = 0xA,
    ANCHOR_LINE_START = 0x10,
    ANCHOR_LINE_END = 0x20,
    ANCHOR_TEXT_START = 0x40,
    ANCHOR_TEXT_END = 0x80,
    ANCHOR_WORD_EDGE = 0x100,
    ANCHOR_NOT_WORD_EDGE = 0x200,
};

// Context bits of a position.
enum : unsigned {
    CTX_WORD = 1,
    CTX_NEWLINE = 2,
    CTX_BUFFER_START = 4,
    CTX_BUFFER_END = 8,
};

// Wide characters and classes of a bracket expression that needs them.
struct bracket_set {
    std::vector<wint_t> chars;
    std::vector<wint_t> range_starts;
    std::vector<wint_t> range_ends;
    std::vector<wctype_t> classes;
    bool negated = false;
};

struct automaton_node {
    union {
        unsigned char byte;
        byte_set* bytes;
        bracket_set* chars;
        std::int64_t group;
        unsigned anchor;
    } operand;
    unsigned kind : 8;
    unsigned constraint : 10;
    unsigned duplicated : 1;
    unsigned optional_group : 1;
    unsigned accepts_multibyte : 1;
    unsigned multibyte_partial : 1;
    unsigned word_char : 1;
};

automaton_node make_token(unsigned kind);

struct automaton_state {
    std::uint64_t hash = 0;
    node_set nodes;
    node_set non_epsilon_nodes;
    node_set inverse_closure;
    bool inverse_closure_ready = false;
    // Set only when context filtering removed nodes; otherwise `nodes`.
    std::unique_ptr<node_set> separate_entrance;
    std::unique_ptr<automaton_state*[]> transitions;
    std::unique_ptr<automaton_state*[]> word_transitions;
    unsigned context : 4 = 0;
    unsigned halt : 1 = 0;
    unsigned accepts_multibyte : 1 = 0;
    unsigned has_backref : 1 = 0;
    unsigned has_constraint : 1 = 0;

    const node_set& entrance_nodes() const { return separate_entrance ? *separate_entrance : nodes; }
};

struct state_bucket {
    std::vector<automaton_state*> states;
};

struct pattern_buffer;

struct relaxed_pattern_deleter {
    void operator()(pattern_buffer* buffer) const;
};

struct pattern_automaton {
    std::vector<automaton_node> nodes;
    std::vector<node_index> next_of;
    std::vector<node_index> origin_of;
    std::vector<node_set> epsilon_dests;
    std::vector<node_set> closures;
    std::vector<node_set> inverse_closures;
    // With back-references: for each node, the groups whose back-references,
    // and whose close nodes, the node can lead to (a bit for each group,
    // groups from 63 on share the last).
    std::vector<std::uint64_t> backref_groups_ahead;
    std::vector<std::uint64_t> close_groups_ahead;
    // With back-references and not too many nodes: the closures as rows of
    // bits, `closure_words` words a node; else empty.
    std::vector<std::uint64_t> closure_bits;
    std::size_t closure_words = 0;

    std::vector<state_bucket> state_table;
    std::size_t state_count = 0;
    automaton_state* init_state = nullptr;
    automaton_state* init_state_word = nullptr;
    automaton_state* init_state_newline = nullptr;
    automaton_state* init_state_text_start = nullptr;

    parse_tree_pool* tree_blocks = nullptr;

    byte_set single_byte_chars;
    std::uint64_t state_hash_mask = 0;
    node_index first_node = 0;
    std::int64_t backref_count = 0;
    std::uint64_t backref_groups = 0;
    std::uint64_t completed_groups = 0;

    bool has_plural_match = false;
    bool has_multibyte_node = false;
    bool is_utf8 = false;
    bool ascii_incompatible = false;
    bool word_ops_used = false;
    // "^" and "$" also anchor at newlines of the subject.
    bool anchors_at_newline = false;

    int max_char_bytes = 1;
    byte_set word_chars;
    std::uint64_t syntax = 0;
    std::vector<std::int64_t> group_map;
    // Groups of the pattern, merged ones included.
    std::size_t group_count = 0;
    // For each node, the bytes that the nodes of its closure take, with all
    // of them for a closure that may go on otherwise (an end, a
    // back-reference, a multibyte character); filled by the first walk
    // without a log.
    std::vector<byte_set> closure_bytes;
    // For an epsilon node whose preferred way is a byte or byte-set node
    // that leads straight back to it (a loop like "[a-z]*"), that node;
    // else -1. Filled with `closure_bytes`.
    std::vector<node_index> loop_bodies;
    // Whether each node has a constraint, packed for the direct walk.
    std::vector<unsigned char> constrained;
    // For each group, one past the last group nested in it.
    std::vector<std::int64_t> group_ends;
    // Where the spans a pass of each group began with are kept among a
    // walk's previous spans (the group and those nested in it, for groups
    // that repeat optionally; none for others); the last entry is the total.
    std::vector<std::size_t> pass_save_offsets;

    // Operands of byte-set and character-set nodes; copies made for
    // intervals share them, so they are owned here and released once.
    std::vector<std::unique_ptr<byte_set>> byte_set_store;
    std::vector<std::unique_ptr<bracket_set>> bracket_set_store;

    // Bytes held by states and transition tables, checked against a budget
    // so that a state explosion fails instead of exhausting memory.
    std::size_t state_bytes = 0;

    std::mutex lock;
    // Storage of the raw search's dead-end memo, kept between searches.
    std::vector<automaton_state*> dead_end_storage;
    // With back-references: the pattern with each back-reference replaced by
    // a copy of its group. It matches wherever the pattern does, so its
    // matches show the only starts worth the back-reference work.
    std::unique_ptr<pattern_buffer, relaxed_pattern_deleter> relaxed;

    ~pattern_automaton();

    std::int64_t node_count() const { return static_cast<std::int64_t>(nodes.size()); }
    bool multibyte() const { return max_char_bytes > 1; }
};

// Limits that turn runaway inputs into REG_ESPACE.
// Group nesting is parsed recursively: about 300 bytes of stack a level.
inline constexpr int PATTERN_MAX_NESTING = 256;
inline constexpr std::int64_t PATTERN_MAX_TREE_NODES = std::int64_t{1} << 19;
inline constexpr std::int64_t PATTERN_MAX_NODES = std::int64_t{1} << 21;
inline constexpr std::int64_t PATTERN_MAX_CLOSURE_ENTRIES = std::int64_t{1} << 22;
inline constexpr std::size_t PATTERN_MAX_STATE_BYTES = std::size_t{256} << 20;

// Thrown inside the engine when a limit is reached; reported as REG_ESPACE.
struct pattern_space_exhausted {};
// Thrown when the cached states reach their budget: the search empties the
// cache and starts again once.
struct state_cache_full : pattern_space_exhausted {};

inline const automaton_node& node_at(const pattern_automaton& dfa, node_index n)
{
    return dfa.nodes[static_cast<std::size_t>(n)];
}

inline bool state_contains(const automaton_state* state, node_index node)
{
    return state && node_set_contains(state->nodes, node);
}

// Node construction; both return the new index, or -1 past the node limit.
node_index automaton_add_node(pattern_automaton& dfa, automaton_node token);
node_index automaton_copy_node(pattern_automaton& dfa, node_index node, unsigned constraint);

// States.
automaton_state* state_acquire(pattern_automaton& dfa, const node_set& nodes);
automaton_state* state_acquire_with_context(pattern_automaton& dfa, const node_set& nodes, unsigned context);
void state_build_transitions(pattern_automaton& dfa, automaton_state& state);
void state_free(automaton_state* state);
// Releases every cached state; the initial states must be built again.
void state_cache_clear(pattern_automaton& dfa);

// Whether the "previous" and "next" conditions of a constraint hold.
bool prev_conditions_hold(unsigned constraint, unsigned context);
bool next_conditions_hold(unsigned constraint, unsigned context);

// Node acceptance at a converted index of the subject.
bool node_accepts_byte(const match_context& match, node_index node, std::int64_t index);
std::int64_t node_accepts_multibyte(const pattern_automaton& dfa, node_index node, const pattern_input& input,
                                    std::int64_t index);

void pattern_free_automaton(pattern_automaton* dfa);
