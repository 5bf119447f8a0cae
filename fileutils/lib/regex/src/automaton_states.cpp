// Nodes, deterministic states, their transition tables and node
// acceptance.
#include "automaton.h"

#include "fileutils/pattern.h"
#include "match_context.h"

#include <cwctype>

namespace {

// The sum ignores element order, so different sets can collide; both acquire functions therefore
// compare the node sets as well. Nodes {4, 7} in context 0 hash to 2 + 0 + 4 + 7 = 13.
std::uint64_t state_hash(const node_set& nodes, unsigned context)
{
    std::uint64_t hash = static_cast<std::uint64_t>(nodes.count()) + context;
    for (node_index n : nodes.elements)
        hash += static_cast<std::uint64_t>(n);
    return hash;
}

void charge(pattern_automaton& dfa, std::size_t bytes)
{
    // The bytes are added before the test, so after a throw the total stays above the limit and
    // later charges throw too, until state_cache_clear resets it.
    dfa.state_bytes += bytes;
    if (dfa.state_bytes > PATTERN_MAX_STATE_BYTES)
        throw state_cache_full{};
}

std::size_t state_size(const automaton_state& state)
{
    // An estimate that allows for up to three node lists per state: the nodes, the non-epsilon
    // nodes and a separate entrance set.
    return sizeof(state) + 3 * sizeof(node_index) * state.nodes.elements.size();
}

// Doubles the bucket array once it holds twice as many states as buckets.
void grow_state_table(pattern_automaton& dfa)
{
    if (dfa.state_count < 2 * dfa.state_table.size())
        return;
    std::vector<state_bucket> larger(dfa.state_table.size() * 2);
    // The mask picks a bucket correctly only while the table size is a power of two, which
    // doubling preserves. With 8 buckets and 16 states the table grows to 16 buckets and the mask
    // becomes 15.
    const std::uint64_t mask = larger.size() - 1;
    for (state_bucket& bucket : dfa.state_table)
        for (automaton_state* state : bucket.states)
            larger[state->hash & mask].states.push_back(state);
    dfa.state_table.swap(larger);
    dfa.state_hash_mask = mask;
}

// Takes ownership of the state and hands it to the table. The hash comes from the caller because
// it covers the full entrance set, which may be larger than state->nodes.
automaton_state* register_state(pattern_automaton& dfa, automaton_state* state, std::uint64_t hash)
{
    std::unique_ptr<automaton_state> owned(state);
    state->hash = hash;
    for (node_index n : state->nodes.elements)
        if (!is_epsilon_kind(dfa.nodes[static_cast<std::size_t>(n)].kind))
            state->non_epsilon_nodes.elements.push_back(n);
    // This may throw state_cache_full. The state is not yet in the table, so the unique_ptr frees
    // it and no bucket is left with a dangling pointer.
    charge(dfa, state_size(*state));
    grow_state_table(dfa);
    // The bucket is chosen after the possible growth, since growing changes the mask.
    dfa.state_table[hash & dfa.state_hash_mask].states.push_back(state);
    ++dfa.state_count;
    return owned.release();
}

// Flags every node but a plain byte node contributes to its state.
void note_node(automaton_state& state, const automaton_node& node)
{
    state.accepts_multibyte |= node.accepts_multibyte;
    if (node.kind == TOK_END)
        state.halt = 1;
    else if (node.kind == TOK_BACKREF)
        state.has_backref = 1;
}

// A byte node with a constraint is not plain: it must still set has_constraint and have its
// conditions checked.
bool is_plain_byte(const automaton_node& node) { return node.kind == TOK_BYTE && node.constraint == 0; }

// Bytes a node can consume by itself, narrowed by its "next" conditions.
byte_set accepted_bytes(const pattern_automaton& dfa, const automaton_node& node)
{
    byte_set bytes;
    switch (node.kind) {
    case TOK_BYTE:
        bytes.add(node.operand.byte);
        break;
    case TOK_BYTE_SET:
        bytes = *node.operand.bytes;
        break;
    case TOK_ANY:
    case TOK_ANY_UTF8:
        if (node.kind == TOK_ANY_UTF8) {
            // Two 64-bit words cover bytes 0 to 127, the one-byte UTF-8 characters. Longer
            // sequences go through node_accepts_multibyte.
            bytes.words[0] = bytes.words[1] = ~std::uint64_t{0};
        } else if (dfa.multibyte()) {
            // Only bytes that are whole characters count here; longer characters are consumed
            // through node_accepts_multibyte.
            bytes = dfa.single_byte_chars;
        } else {
            bytes.invert();
        }
        if (!(dfa.syntax & SYN_DOT_MATCHES_NEWLINE))
            bytes.remove('\n');
        if (dfa.syntax & SYN_DOT_NOT_NUL)
            bytes.remove(0);
        break;
    default:
        return bytes;
    }
    const unsigned c = node.constraint;
    if (c & CON_NEXT_NEWLINE) {
        // Must be read before the set is emptied on the next line. At most the newline survives
        // this condition, and only if anchors match at newlines.
        bool newline = bytes.contains('\n') && dfa.anchors_at_newline;
        bytes = byte_set{};
        if (newline)
            bytes.add('\n');
    }
    // No byte can be consumed at the end of the buffer, so this condition leaves nothing.
    if (c & CON_NEXT_END)
        return byte_set{};
    if (c & CON_NEXT_WORD) {
        // A byte node carries its own word_char flag, which settles the case even for bytes that
        // the set test below would let through as undecided.
        if (node.kind == TOK_BYTE && !node.word_char)
            return byte_set{};
        byte_set allowed = dfa.word_chars;
        // A byte that is not a whole character cannot tell by itself whether its character is a
        // word character, so it is allowed here and is not removed under CON_NEXT_NONWORD either.
        if (dfa.multibyte()) {
            byte_set not_single = dfa.single_byte_chars;
            not_single.invert();
            allowed.unite(not_single);
        }
        bytes.intersect(allowed);
    }
    if (c & CON_NEXT_NONWORD) {
        if (node.kind == TOK_BYTE && node.word_char)
            return byte_set{};
        byte_set removed = dfa.word_chars;
        if (dfa.multibyte())
            removed.intersect(dfa.single_byte_chars);
        bytes.subtract(removed);
    }
    return bytes;
}

// Word membership is tested first, so a newline listed among the word characters would count as a
// word character.
unsigned byte_context(const pattern_automaton& dfa, unsigned b)
{
    if (dfa.word_chars.contains(b))
        return CTX_WORD;
    if (b == '\n' && dfa.anchors_at_newline)
        return CTX_NEWLINE;
    return 0;
}

}  // namespace

pattern_automaton::~pattern_automaton()
{
    for (state_bucket& bucket : state_table)
        for (automaton_state* state : bucket.states)
            state_free(state);
}

// Returns the new node's index, or -1 once the node limit is reached. The node, link, origin,
// epsilon and closure vectors grow together because they share this index.
node_index automaton_add_node(pattern_automaton& dfa, automaton_node token)
{
    if (dfa.node_count() >= PATTERN_MAX_NODES)
        return -1;
    token.constraint = 0;
    token.accepts_multibyte = (token.kind == TOK_ANY && dfa.multibyte()) || token.kind == TOK_CHAR_SET;
    dfa.nodes.push_back(token);
    dfa.next_of.push_back(-1);
    dfa.origin_of.push_back(-1);
    dfa.epsilon_dests.emplace_back();
    dfa.closures.emplace_back();
    return dfa.node_count() - 1;
}

node_index automaton_copy_node(pattern_automaton& dfa, node_index node, unsigned constraint)
{
    // Taken by value: adding a node may reallocate dfa.nodes, and the token is still read
    // afterwards.
    automaton_node token = dfa.nodes[static_cast<std::size_t>(node)];
    node_index copy = automaton_add_node(dfa, token);
    if (copy < 0)
        return -1;
    automaton_node& added = dfa.nodes[static_cast<std::size_t>(copy)];
    // automaton_add_node clears the constraint, so the copy gets the source's conditions joined
    // with the new ones here.
    added.constraint = token.constraint | constraint;
    // automaton_add_node derives this flag from the kind and would give zero for TOK_ANY_UTF8, so
    // the source's value is put back.
    added.accepts_multibyte = token.accepts_multibyte;
    added.duplicated = 1;
    dfa.origin_of[static_cast<std::size_t>(copy)] = node;
    return copy;
}

// All conditions present in c must hold together; "next" bits are ignored. With context 0,
// CON_PREV_NONWORD holds while the word, newline and start conditions fail.
bool prev_conditions_hold(unsigned c, unsigned context)
{
    if ((c & CON_PREV_WORD) && !(context & CTX_WORD))
        return false;
    if ((c & CON_PREV_NONWORD) && (context & CTX_WORD))
        return false;
    if ((c & CON_PREV_NEWLINE) && !(context & CTX_NEWLINE))
        return false;
    if ((c & CON_PREV_START) && !(context & CTX_BUFFER_START))
        return false;
    return true;
}

bool next_conditions_hold(unsigned c, unsigned context)
{
    if ((c & CON_NEXT_WORD) && !(context & CTX_WORD))
        return false;
    if ((c & CON_NEXT_NONWORD) && (context & CTX_WORD))
        return false;
    if ((c & CON_NEXT_NEWLINE) && !(context & CTX_NEWLINE))
        return false;
    if ((c & CON_NEXT_END) && !(context & CTX_BUFFER_END))
        return false;
    return true;
}

// Finds or creates the state for a node set without filtering by context. An empty set gives a
// null pointer, which stands for no state.
automaton_state* state_acquire(pattern_automaton& dfa, const node_set& nodes)
{
    if (nodes.empty())
        return nullptr;
    const std::uint64_t hash = state_hash(nodes, 0);
    for (automaton_state* state : dfa.state_table[hash & dfa.state_hash_mask].states)
        if (state->hash == hash && node_set_equal(state->nodes, nodes))
            return state;
    auto* state = new automaton_state;
    state->nodes = nodes;
    for (node_index n : nodes.elements) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
        if (is_plain_byte(node))
            continue;
        note_node(*state, node);
        if (node.kind == TOK_ANCHOR || node.constraint)
            state->has_constraint = 1;
    }
    return register_state(dfa, state, hash);
}

// Like state_acquire, but drops nodes whose "prev" conditions fail in the context. If node 7 of
// {4, 7} needs a preceding word, context 0 gives nodes {4} and entrance set {4, 7}. The lookup
// compares entrance sets, so asking again for {4, 7} finds this state. If every node is dropped,
// the result is still a state and not null.
automaton_state* state_acquire_with_context(pattern_automaton& dfa, const node_set& nodes, unsigned context)
{
    if (nodes.empty())
        return nullptr;
    const std::uint64_t hash = state_hash(nodes, context);
    for (automaton_state* state : dfa.state_table[hash & dfa.state_hash_mask].states)
        if (state->hash == hash && state->context == context && node_set_equal(state->entrance_nodes(), nodes))
            return state;
    auto* state = new automaton_state;
    state->context = context;
    state->nodes = nodes;
    node_set kept;
    for (node_index n : nodes.elements) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
        if (!is_plain_byte(node)) {
            note_node(*state, node);
            if (node.constraint) {
                // Set before the filter, so it also records constraints of dropped nodes.
                // state_build_transitions relies on this to know that another context may give
                // another state.
                state->has_constraint = 1;
                if (!prev_conditions_hold(node.constraint, context))
                    continue;
            }
        }
        kept.elements.push_back(n);
    }
    if (kept.count() != nodes.count()) {
        state->separate_entrance = std::make_unique<node_set>(nodes);
        state->nodes = std::move(kept);
    } else if (state->has_constraint) {
        state->separate_entrance = std::make_unique<node_set>(nodes);
    }
    return register_state(dfa, state, hash);
}

// For each byte, collects the nodes that accept it, merges the closures of their successors and
// stores the resulting state. Acquiring states may throw state_cache_full; the table is attached
// only at the end, so the state then keeps its previous tables.
void state_build_transitions(pattern_automaton& dfa, automaton_state& state)
{
    struct accepting {
        node_index node;
        byte_set bytes;
    };
    std::vector<accepting> accepts;
    for (node_index n : state.non_epsilon_nodes.elements) {
        byte_set bytes = accepted_bytes(dfa, dfa.nodes[static_cast<std::size_t>(n)]);
        if (!bytes.empty())
            accepts.push_back({n, bytes});
    }
    // With word operators in a multibyte locale, a byte alone does not settle the word context.
    // Entries 0 to 255 then serve the non-word case and 256 to 511 the word case, and the reader
    // of the table chooses.
    const bool two_tables = dfa.multibyte() && dfa.word_ops_used;
    charge(dfa, (two_tables ? 512 : 256) * sizeof(automaton_state*));
    // The trailing parentheses zero the array, so a byte that no node accepts keeps a null entry,
    // meaning no next state.
    std::unique_ptr<automaton_state*[]> table(new automaton_state*[two_tables ? 512 : 256]());

    std::vector<node_index> previous_key;
    std::vector<node_index> key;
    automaton_state* previous[3] = {nullptr, nullptr, nullptr};
    bool have_previous = false;
    for (unsigned b = 0; b < 256; ++b) {
        key.clear();
        for (const accepting& a : accepts)
            if (a.bytes.contains(b))
                key.push_back(a.node);
        if (key.empty())
            continue;
        // Neighbouring bytes often have the same accepting nodes, so the last targets are reused.
        // For a set of the ASCII letters a to z, bytes 97 to 122 need one merge instead of 26.
        if (!have_previous || key != previous_key) {
            node_set follow;
            for (node_index n : key) {
                node_index next = dfa.next_of[static_cast<std::size_t>(n)];
                if (next >= 0)
                    node_set_merge(follow, dfa.closures[static_cast<std::size_t>(next)]);
            }
            previous[0] = state_acquire_with_context(dfa, follow, 0);
            // Only a constrained state can differ by context, so otherwise one state serves all
            // three slots. An empty follow set gives null, and all three become null. The
            // buffer-start context is not needed after a consumed byte.
            if (previous[0] && previous[0]->has_constraint) {
                previous[1] = state_acquire_with_context(dfa, follow, CTX_WORD);
                previous[2] = state_acquire_with_context(dfa, follow, CTX_NEWLINE);
            } else {
                previous[1] = previous[2] = previous[0];
            }
            previous_key = key;
            have_previous = true;
        }
        if (two_tables) {
            // A newline that anchors has a known context, so both halves get the same state.
            const bool newline = b == '\n' && dfa.anchors_at_newline;
            table[b] = newline ? previous[2] : previous[0];
            table[256 + b] = newline ? previous[2] : previous[1];
            continue;
        }
        unsigned context = byte_context(dfa, b);
        table[b] = context == CTX_WORD ? previous[1] : context == CTX_NEWLINE ? previous[2] : previous[0];
    }
    if (two_tables)
        state.word_transitions = std::move(table);
    else
        state.transitions = std::move(table);
}

void state_free(automaton_state* state) { delete state; }

// Invalidates every state pointer, so callers must fetch states again. The nodes, the closures and
// the number of buckets stay, which keeps state_hash_mask valid.
void state_cache_clear(pattern_automaton& dfa)
{
    for (state_bucket& bucket : dfa.state_table) {
        for (automaton_state* state : bucket.states)
            state_free(state);
        bucket.states.clear();
    }
    dfa.state_count = 0;
    dfa.state_bytes = 0;
    dfa.init_state = dfa.init_state_word = dfa.init_state_newline = dfa.init_state_text_start = nullptr;
}

// Tests one byte at the index, without using transition tables. Kinds that consume no single byte,
// such as back-references and TOK_CHAR_SET, give false.
bool node_accepts_byte(const match_context& match, node_index n, std::int64_t index)
{
    const pattern_automaton& dfa = *match.automaton;
    const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
    if (index >= match.input.stop)
        return false;
    const unsigned char b = match.input.byte_at(index);
    switch (node.kind) {
    case TOK_BYTE:
        if (b != node.operand.byte)
            return false;
        break;
    case TOK_BYTE_SET:
        if (!node.operand.bytes->contains(b))
            return false;
        break;
    case TOK_ANY_UTF8:
        if (b >= 0x80)
            return false;
        [[fallthrough]];
    case TOK_ANY:
        if (b == '\n' && !(dfa.syntax & SYN_DOT_MATCHES_NEWLINE))
            return false;
        if (b == 0 && (dfa.syntax & SYN_DOT_NOT_NUL))
            return false;
        if (node.kind == TOK_ANY && dfa.multibyte() && !dfa.single_byte_chars.contains(b))
            return false;
        break;
    default:
        return false;
    }
    // The "next" conditions concern the character about to be consumed, so the context is taken at
    // index itself. The "prev" conditions were applied when the state was acquired.
    if (node.constraint && !next_conditions_hold(node.constraint, match.context_at(index)))
        return false;
    return true;
}

namespace {

std::int64_t utf8_sequence_length(const pattern_input& input, std::int64_t index)
{
    const unsigned char* s = input.converted;
    const std::int64_t end = input.stop;
    unsigned char lead = s[index];
    // Rejects ASCII, continuation bytes and the leads 0xC0 and 0xC1, which could only start
    // overlong forms. It also ensures that a second byte exists before it is read.
    if (lead < 0xC2 || index + 1 >= end)
        return 0;
    std::int64_t length;
    // Raised for leads whose lowest second bytes would encode a value that fits a shorter form. E0
    // 80 80 is refused because 80 is below A0, while E0 A0 80 has length 3.
    unsigned char min_second = 0x80;
    if (lead < 0xE0) {
        length = 2;
    } else if (lead < 0xF0) {
        length = 3;
        if (lead == 0xE0)
            min_second = 0xA0;
    } else if (lead < 0xF8) {
        length = 4;
        if (lead == 0xF0)
            min_second = 0x90;
    } else if (lead < 0xFC) {
        length = 5;
        if (lead == 0xF8)
            min_second = 0x88;
    } else if (lead < 0xFE) {
        length = 6;
        if (lead == 0xFC)
            min_second = 0x84;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input does not match, and the loop below stays within
    // the input.
    if (index + length > end)
        return 0;
    if (s[index + 1] < min_second)
        return 0;
    for (std::int64_t k = 1; k < length; ++k)
        if (s[index + k] < 0x80 || s[index + k] > 0xBF)
            return 0;
    return length;
}

// Tests plain membership by character, class or inclusive range; range_starts and range_ends are
// parallel. Negation is left to the caller.
bool char_set_matches(const bracket_set& set, wint_t wc)
{
    for (wint_t c : set.chars)
        if (c == wc)
            return true;
    for (wctype_t cls : set.classes)
        if (std::iswctype(wc, cls))
            return true;
    for (std::size_t i = 0; i < set.range_starts.size(); ++i)
        if (set.range_starts[i] <= wc && wc <= set.range_ends[i])
            return true;
    return false;
}

}  // namespace

// Returns the number of bytes consumed, or 0 for no match. One-byte characters also give 0,
// because node_accepts_byte handles them.
std::int64_t node_accepts_multibyte(const pattern_automaton& dfa, node_index n, const pattern_input& input,
                                    std::int64_t index)
{
    const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
    if (index >= input.stop)
        return 0;
    // Decoded directly from the bytes, so it comes before the multibyte check, which would
    // otherwise turn it away in input treated as single bytes.
    if (node.kind == TOK_ANY_UTF8)
        return utf8_sequence_length(input, index);
    if (!input.multibyte() || !input.begins_char(index))
        return 0;
    std::int64_t length = input.char_length(index);
    if (length < 2 || index + length > input.stop)
        return 0;
    if (node.kind == TOK_ANY) {
        unsigned char b = input.byte_at(index);
        if (b == '\n' && !(dfa.syntax & SYN_DOT_MATCHES_NEWLINE))
            return 0;
        if (b == 0 && (dfa.syntax & SYN_DOT_NOT_NUL))
            return 0;
        return length;
    }
    if (node.kind != TOK_CHAR_SET)
        return 0;
    const bracket_set& set = *node.operand.chars;
    bool matched = char_set_matches(set, static_cast<wint_t>(input.wide_at(index)));
    // For a negated set, a character outside the list gives false != true, so its length is
    // returned; a listed one gives 0.
    return matched != set.negated ? length : 0;
}

void pattern_free_automaton(pattern_automaton* dfa)
{
    if (!dfa)
        return;
    // The destructor is run by hand and the raw storage released separately, so the object must
    // live in memory obtained from ::operator new.
    dfa->~pattern_automaton();
    ::operator delete(dfa);
}
