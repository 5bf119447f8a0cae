// The map of bytes that can begin a match.
#include "automaton.h"
#include "fileutils/pattern.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// Marks in a 256-entry table the bytes with which a match can begin, so that a search can pass
// over other start offsets. pattern_build_first_byte_map clears the table and has
// first_bytes_from_state add the entries of the initial states, while the helpers turn bytes, wide
// characters and folded forms into entries. After the clear, entries are only ever added: a
// needless one costs time, but a missing one would lose matches.
void set_byte(unsigned char* map, unsigned b, bool fold)
{
    map[b] = 1;
    if (fold)
        map[static_cast<unsigned char>(std::tolower(static_cast<int>(b)))] = 1;
}

// Encodes from the initial shift state and marks only the first byte. A character that the locale
// cannot encode adds nothing.
void set_first_of(unsigned char* map, wint_t wc)
{
    char encoded[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t n = std::wcrtomb(encoded, static_cast<wchar_t>(wc), &state);
    if (n != static_cast<std::size_t>(-1) && n > 0)
        map[static_cast<unsigned char>(encoded[0])] = 1;
}

// The lower-case form of the character spelled by a byte node and the
// continuation byte nodes after it, to set its first byte too.
void set_folded_multibyte(const pattern_automaton& dfa, unsigned char* map, node_index n)
{
    char bytes[MB_LEN_MAX];
    std::size_t length = 0;
    node_index at = n;
    while (at >= 0 && length < sizeof bytes) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(at)];
        // The first node is taken as it is; later ones must be marked as partial, so the walk ends
        // where the next character begins.
        if (node.kind != TOK_BYTE || (length > 0 && !node.multibyte_partial))
            break;
        bytes[length++] = static_cast<char>(node.operand.byte);
        at = dfa.next_of[static_cast<std::size_t>(at)];
    }
    wchar_t wc;
    std::mbstate_t state{};
    std::size_t r = std::mbrtowc(&wc, bytes, length, &state);
    if (r == static_cast<std::size_t>(-1) || r == static_cast<std::size_t>(-2) || r == 0)
        return;
    set_first_of(map, std::towlower(static_cast<wint_t>(wc)));
}

// True when the byte alone is a valid but unfinished character. In UTF-8, 0xC3 qualifies, while
// 'a' is complete and 0x80 is invalid.
bool starts_incomplete_sequence(unsigned b)
{
    char c = static_cast<char>(b);
    wchar_t wc;
    std::mbstate_t state{};
    return std::mbrtowc(&wc, &c, 1, &state) == static_cast<std::size_t>(-2);
}

void first_bytes_from_state(const pattern_buffer& buffer, const automaton_state& state, unsigned char* map,
                            bool& can_match_empty)
{
    const pattern_automaton& dfa = *buffer.automaton;
    const bool ignore_case = (dfa.syntax & SYN_IGNORE_CASE) != 0;
    // Byte-wise folding fits single-byte locales only; elsewhere the lower-case form has to come
    // from the whole character.
    const bool fold = ignore_case && !dfa.multibyte();
    for (node_index n : state.nodes.elements) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
        switch (node.kind) {
        case TOK_BYTE:
            set_byte(map, node.operand.byte, fold);
            if (dfa.multibyte() && ignore_case)
                set_folded_multibyte(dfa, map, n);
            break;
        case TOK_BYTE_SET:
            for (unsigned b = 0; b < 256; ++b)
                if (node.operand.bytes->contains(b))
                    set_byte(map, b, fold);
            break;
        case TOK_CHAR_SET: {
            const bracket_set& set = *node.operand.chars;
            // Classes, ranges and negation are not expanded into single characters here; every
            // byte that can open a longer sequence is marked instead.
            if (dfa.multibyte() && (!set.classes.empty() || set.negated || !set.range_starts.empty())) {
                for (unsigned b = 0; b < 256; ++b)
                    if (starts_incomplete_sequence(b))
                        map[b] = 1;
                break;
            }
            for (wint_t wc : set.chars) {
                set_first_of(map, wc);
                if (ignore_case && dfa.multibyte())
                    set_first_of(map, std::towlower(wc));
            }
            break;
        }
        case TOK_END:
            can_match_empty = true;
            [[fallthrough]];
        case TOK_ANY:
        case TOK_ANY_UTF8:
            // Every byte is now possible, so the remaining nodes of this state cannot add to the
            // map.
            std::memset(map, 1, 256);
            return;
        default:
            break;
        }
    }
}

}  // namespace

int pattern_build_first_byte_map(pattern_buffer* buffer)
{
    unsigned char* map = buffer->first_byte_map;
    const pattern_automaton* dfa = buffer->automaton;
    if (!map || !dfa)
        return 0;
    std::memset(map, 0, 256);
    bool can_match_empty = false;
    first_bytes_from_state(*buffer, *dfa->init_state, map, can_match_empty);
    // The initial state depends on the context before the start offset, so the map must cover all
    // the variants. Those that are the same object as init_state are skipped.
    for (const automaton_state* other : {dfa->init_state_word, dfa->init_state_newline, dfa->init_state_text_start})
        if (other != dfa->init_state)
            first_bytes_from_state(*buffer, *other, map, can_match_empty);
    if (can_match_empty)
        buffer->can_match_empty = 1;
    buffer->first_byte_map_valid = 1;
    return 0;
}
