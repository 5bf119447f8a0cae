// Extended characters in identifiers: which standards allow them and where,
// how they affect the identifier's normalization, UTF-8 spelled characters,
// and the conversion of an escaped spelling to the UTF-8 identifier.

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/escapes.h"
#include "diagnostics/unicode_names.h"
#include "diagnostics/utf8_codec.h"
#include "identifier_char_data.h"
#include "support/alloc_or_exit.h"
#include "support/char_classes.h"

namespace {

// Decides whether extended characters may appear in identifiers and turns escaped spellings into
// UTF-8 identifier nodes. char_valid_in_identifier looks up the character's range, checks it
// against the standard chosen from the options, and updates the normalization_state that the
// caller carries from one character to the next. _cpp_accept_utf8_char applies that check to
// characters written directly in UTF-8. _cpp_identifier_to_utf8 makes no such check: it decodes
// the escapes and looks up the result in the engine's string pool.
const identifier_char_range& range_of(uint32_t c)
{
    const identifier_char_range* end = identifier_char_ranges + identifier_char_range_count;
    // The ranges are contiguous, so the first one whose last is not below c is the one containing
    // it.
    const identifier_char_range* found = std::lower_bound(
        identifier_char_ranges, end, c, [](const identifier_char_range& r, uint32_t v) { return r.last < v; });
    return found == end ? end[-1] : *found;
}

bool composes_with(uint32_t previous, uint32_t c)
{
    const composition_pair* end = composition_pairs + composition_pair_count;
    const composition_pair key{previous, c, 0};
    // The comparison must follow the table's sort order, first then second, or the binary search
    // misses pairs; composed plays no part.
    auto less = [](const composition_pair& a, const composition_pair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    };
    return std::binary_search(composition_pairs, end, key, less);
}

// The table is sorted by first, so a search by second has to scan it.
bool composes_as_second(uint32_t c)
{
    return std::any_of(composition_pairs, composition_pairs + composition_pair_count,
                       [c](const composition_pair& p) { return p.second == c; });
}

// The level never goes down: it records the worst character met so far in the identifier.
void raise_level(normalization_state* state, unsigned char level) { state->level = std::max(state->level, level); }

// A character whose normalization depends on the one before it.
void track_context_dependent(cpp_engine* engine, uint32_t c, normalization_state* state)
{
    const uint32_t p = state->previous;
    const bool vowel_jamo = c >= 0x1161 && c <= 0x1175;
    const bool trailing_jamo = c >= 0x11A8 && c <= 0x11C2;
    // These pairs form a Hangul syllable: a leading consonant with a vowel, or a syllable without
    // a final consonant with one. The remainder modulo 28 is 0 for such a syllable: 0xAC00 can
    // take 0x11A8, but 0xAC01 already has a final.
    if ((vowel_jamo && p >= 0x1100 && p <= 0x1112) ||
        (trailing_jamo && p >= 0xAC00 && p <= 0xD7A3 && (p - 0xAC00) % 28 == 0)) {
        raise_level(state, 2);
    } else if (vowel_jamo || trailing_jamo) {
        // Jamo that start no syllable with the previous character.
    } else if (composes_as_second(c)) {
        // The sequence is unnormalized only if this very pair has a composed form; after another
        // character c is fine.
        if (composes_with(p, c))
            raise_level(state, 3);
    } else {
        // Reached when the range data marks c as context-dependent but neither the jamo ranges nor
        // the pairs explain why.
        cpp_report(engine, CPP_LEVEL_ICE, "Character %x might not be NFKC", c);
    }
}

// The flags of the standards an identifier character is checked against,
// and the flag that keeps it from the start under that standard (0: by the
// union of all standards).
struct identifier_standard {
    uint16_t allowed;
    uint16_t not_at_start;
};

identifier_standard chosen_standard(const cpp_option_set& options)
{
    constexpr uint16_t any = IDENT_C99 | IDENT_CXX98 | IDENT_C11 | IDENT_CXX23;
    // Only pedantic mode holds characters to one standard; the tests below run in order, so
    // xid_name_chars wins over the C11 and C99 rules.
    if (!options.pedantic)
        return {any, 0};
    if (options.xid_name_chars)
        return {IDENT_CXX23, IDENT_CXX23_NOSTART};
    if (options.c11_name_chars)
        return {IDENT_C11, IDENT_C11_NOSTART};
    if (options.is_c99)
        return {IDENT_C99, IDENT_C99_DIGIT};
    return {any, 0};
}

bool may_start_under_some_standard(uint16_t flags)
{
    // One standard that allows the character without its not-at-start flag is enough; C++98 has no
    // such flag.
    return (flags & (IDENT_C99 | IDENT_C99_DIGIT)) == IDENT_C99 || (flags & IDENT_CXX98) ||
           (flags & (IDENT_C11 | IDENT_C11_NOSTART)) == IDENT_C11 ||
           (flags & (IDENT_CXX23 | IDENT_CXX23_NOSTART)) == IDENT_CXX23;
}

// Appends the UTF-8 form of c; false (reported) when it has none.
bool append_utf8(cpp_engine* engine, uint32_t c, unsigned char** out, size_t* room)
{
    if (c == 0x24) {
        *(*out)++ = '$';
        // Keeps the remaining room in step with the output pointer, which has just moved by one.
        --*room;
        return true;
    }
    if (c <= 0x7FFFFFFF && utf8_encode_char(c, out, room) == 0)
        return true;
    // Within the encodable range a failure is reported as lack of room, above it as an invalid
    // sequence.
    errno = c > 0x7FFFFFFF ? EILSEQ : E2BIG;
    cpp_report_errno(engine, CPP_LEVEL_ERROR, "converting UCN to source character set");
    return false;
}

// The value of the escape after the backslash at p; p moves past it.
uint32_t escaped_value(const unsigned char*& p, const unsigned char* limit)
{
    const unsigned char letter = *p++;
    const bool braced = p < limit && *p == '{';
    if (letter == 'N' && braced) {
        const unsigned char* name = ++p;
        while (p < limit && *p != '}')
            p++;
        const uint32_t code =
            unicode_name_lookup(reinterpret_cast<const char*>(name), p - name, unicode_name_tree_root(), nullptr);
        if (p < limit)
            p++;
        // A failed name lookup is replaced by 1, which encodes without an error; 0xFFFFFFFF would
        // make append_utf8 report and stop.
        return code == 0xFFFFFFFF ? 1 : code;
    }
    uint32_t value = 0;
    if (letter == 'u' && braced) {
        // Characters between the braces that are not hex digits are skipped without ending the
        // number.
        for (++p; p < limit && *p != '}'; p++)
            if (hex_digit_p(*p))
                value = (value << 4) | hex_value(*p);
        if (p < limit)
            p++;
        return value;
    }
    for (int digits = letter == 'u' ? 4 : 8; digits && p < limit && hex_digit_p(*p); digits--, p++)
        value = (value << 4) | hex_value(*p);
    return value;
}

}  // namespace

int char_valid_in_identifier(cpp_engine* engine, uint32_t c, normalization_state* state)
{
    if (c > 0x10FFFF)
        return 0;
    const identifier_char_range& range = range_of(c);
    const identifier_standard standard = chosen_standard(engine->options);
    // A rejected character returns before the normalization state is touched.
    if (!(range.flags & standard.allowed))
        return 0;

    // A combining mark whose class is lower than that of the mark before it, such as 220 after
    // 230, is out of canonical order. Otherwise the flags are tried from the strictest form down:
    // NFKC leaves the level alone, and the weaker forms raise it to 1, 2 or 3.
    if (range.combining_class && range.combining_class < state->previous_class)
        raise_level(state, 3);
    else if (range.flags & IDENT_CONTEXT_DEPENDENT)
        track_context_dependent(engine, c, state);
    else if (range.flags & IDENT_IN_NFKC)
        ;
    else if (range.flags & IDENT_IN_NFC)
        raise_level(state, 1);
    else if (range.flags & IDENT_NFC_IDENTIFIER)
        raise_level(state, 2);
    else
        raise_level(state, 3);
    // Combining marks do not replace previous, so a later mark is still tested against the base
    // character.
    if (range.combining_class == 0)
        state->previous = c;
    state->previous_class = range.combining_class;

    // The result is 1 for a character allowed anywhere, 2 for one allowed except at the start, and
    // 0 above for one not allowed.
    if (standard.not_at_start)
        return range.flags & standard.not_at_start ? 2 : 1;
    return may_start_under_some_standard(range.flags) ? 1 : 2;
}

bool _cpp_accept_utf8_char(cpp_engine* engine, const unsigned char** cursor, const unsigned char* limit,
                           int identifier_position, normalization_state* state, uint32_t* value)
{
    const unsigned char* start = *cursor;
    const unsigned char* p = start;
    size_t left = limit - start;
    uint32_t c = 0;
    *value = 0;
    if (p >= limit || utf8_decode_char(&p, &left, &c) != 0)
        return false;
    if (identifier_position) {
        const int length = static_cast<int>(p - start);
        const int validity = c > 0x10FFFF ? 0 : char_valid_in_identifier(engine, c, state);
        if (validity == 0) {
            // In C the cursor stays put and the character is not taken into the identifier. C++
            // reports it and consumes it all the same.
            if (!engine->options.is_cxx)
                return false;
            cpp_report(engine, CPP_LEVEL_ERROR, "extended character %.*s is not valid in an identifier", length, start);
        } else if (validity == 2 && identifier_position == IDENTIFIER_START) {
            cpp_report(engine, CPP_LEVEL_ERROR, "extended character %.*s is not valid at the start of an identifier",
                       length, start);
        }
    }
    *cursor = p;
    *value = c;
    return true;
}

cpp_identifier_node* _cpp_identifier_to_utf8(cpp_engine* engine, const unsigned char* spelling, size_t length)
{
    auto* buffer = static_cast<unsigned char*>(malloc_or_exit(length + 1));
    unsigned char* out = buffer;
    size_t room = length + 1;
    const unsigned char* limit = spelling + length;
    for (const unsigned char* p = spelling; p < limit;) {
        // A backslash not followed by u, U or N is copied like any other byte.
        const bool escape = *p == '\\' && p + 1 < limit && (p[1] == 'u' || p[1] == 'U' || p[1] == 'N');
        if (!escape) {
            *out++ = *p++;
            room--;
            continue;
        }
        ++p;
        // escaped_value expects p at the letter and moves it past the escape. If the value has no
        // encoding, the loop stops and the identifier consists of what was converted before it.
        if (!append_utf8(engine, escaped_value(p, limit), &out, &room))
            break;
    }
    string_pool_entry* entry = string_pool_lookup(engine->identifiers, buffer, out - buffer, STRING_POOL_INSERT);
    std::free(buffer);
    // The cast relies on the pool entry lying at the very start of cpp_identifier_node.
    return reinterpret_cast<cpp_identifier_node*>(entry);
}
