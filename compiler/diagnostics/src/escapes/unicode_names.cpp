// Lookup of Unicode character names in the generated radix tree.

#include "diagnostics/unicode_names.h"

#include <cstring>
#include <iterator>

#include "diagnostics/internal_error.h"
#include "unicode_name_data.h"

namespace {

// Finds the code point of a Unicode character name by walking a byte-encoded radix tree whose
// nodes read_node decodes. Exact lookup descends by comparing labels in sorted order; loose lookup
// ignores spaces and medial hyphens, may backtrack, and rebuilds the proper spelling in the
// caller's buffer. Both hand over to derived_name when they meet a marker node, since Hangul
// syllables and ideographs are computed rather than stored. _cpp_uname2c_uax44_lm2 folds its input
// first, because the loose walk expects upper case without spaces, underscores or medial hyphens.
constexpr uint32_t NOT_FOUND = 0xFFFFFFFF;
constexpr uint32_t HANGUL_MARKER = 0xD800;
constexpr uint32_t LAST_MARKER = 0xD805;

struct name_node {
    char single;  // the label when it is one character
    const char* label;
    size_t label_length;
    bool has_code;
    uint32_t code;
    const unsigned char* children;  // null without children
    bool last;
    const unsigned char* next;  // the following sibling unless last
};

// Decodes the node at p. The header's top bit selects a one-character label, otherwise a
// dictionary offset of two bytes, low byte first, follows. Bit 0x40 says that a code is stored.
name_node read_node(const unsigned char* p)
{
    name_node node{};
    const unsigned header = *p++;
    if (header & 0x80) {
        // Six bits cover the characters 0x20 to 0x5F: a header of 0xA1 gives 0x21 + 0x20 = 0x41,
        // the letter A, without a code.
        node.single = static_cast<char>((header & 0x3F) + 0x20);
        node.label = &node.single;
        node.label_length = 1;
    } else {
        node.label = reinterpret_cast<const char*>(unicode_name_dictionary) + (p[0] | (p[1] << 8));
        node.label_length = header & 0x3F;
        p += 2;
    }
    node.has_code = header & 0x40;
    // A node without a code is just an inner prefix, so it has children without needing a flag for
    // it.
    bool has_children = true;
    if (node.has_code) {
        // The code takes 21 bits, which leaves the top bits of the third byte for flags. The bytes
        // 41 00 80 mean code 0x41, with children, not the last sibling.
        node.code = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2] & 0x1F) << 16);
        has_children = p[2] & 0x80;
        node.last = p[2] & 0x40;
        p += 3;
    }
    if (has_children) {
        // The offset is stored in groups of seven bits, lowest first, with the top bit set while
        // more follow: 85 02 is 5 + (2 << 7) = 261. It counts from the byte after the offset.
        size_t offset = 0;
        unsigned shift = 0;
        unsigned char byte;
        do {
            byte = *p++;
            offset |= static_cast<size_t>(byte & 0x7F) << shift;
            shift += 7;
        } while (byte & 0x80);
        node.children = p + offset;
    }
    // Without a code there is no flag byte, so an 0xFF after the node ends the sibling list. Read
    // as a header, 0xFF would be the label "_", which Unicode names do not use.
    if (!node.has_code)
        node.last = *p == 0xFF;
    node.next = p;
    return node;
}

// Markers are surrogate code points. Those have no character names, so the values cannot clash
// with a real entry.
bool is_marker(const name_node& node)
{
    return node.has_code && node.code >= HANGUL_MARKER && node.code <= LAST_MARKER;
}

struct code_range {
    uint32_t first, last;
};

// Code point ranges of the names made of a prefix and hexadecimal digits,
// by marker (0xD801 onwards).
const code_range CJK_UNIFIED[] = {{0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0x20000, 0x2A6DF},
                                  {0x2A700, 0x2B739}, {0x2B740, 0x2B81D}, {0x2B820, 0x2CEA1},
                                  {0x2CEB0, 0x2EBE0}, {0x30000, 0x3134A}, {0x31350, 0x323AF}};
const code_range TANGUT[] = {{0x17000, 0x187F7}, {0x18D00, 0x18D08}};
const code_range KHITAN[] = {{0x18B00, 0x18CD5}};
const code_range NUSHU[] = {{0x1B170, 0x1B2FB}};
const code_range CJK_COMPATIBILITY[] = {{0xF900, 0xFA6D}, {0xFA70, 0xFAD9}, {0x2F800, 0x2FA1D}};

struct hex_family {
    const code_range* ranges;
    size_t count;
};

// Indexed by marker - 0xD801, so the order is part of the tree format: 0xD801 selects CJK_UNIFIED
// and 0xD805 CJK_COMPATIBILITY. A new family also needs LAST_MARKER raised.
const hex_family HEX_FAMILIES[] = {{CJK_UNIFIED, std::size(CJK_UNIFIED)},
                                   {TANGUT, std::size(TANGUT)},
                                   {KHITAN, std::size(KHITAN)},
                                   {NUSHU, std::size(NUSHU)},
                                   {CJK_COMPATIBILITY, std::size(CJK_COMPATIBILITY)}};

// The Jamo short names of Hangul syllable names, in standard order.
const char* const HANGUL_LEADING[] = {"G",  "GG", "N", "D",  "DD", "R", "M", "B", "BB", "S",
                                      "SS", "",   "J", "JJ", "C",  "K", "T", "P", "H"};
// The position of an entry in these Jamo tables enters the syllable arithmetic, so they must not
// be reordered.
const char* const HANGUL_VOWEL[] = {"A",  "AE", "YA", "YAE", "EO", "E",  "YEO", "YE", "O",  "WA", "WAE",
                                    "OE", "YO", "U",  "WEO", "WE", "WI", "YU",  "EU", "YI", "I"};
const char* const HANGUL_TRAILING[] = {"",   "G",  "GG", "GS", "N",  "NJ", "NH", "D", "L",  "LG",
                                       "LM", "LB", "LS", "LT", "LP", "LH", "M",  "B", "BS", "S",
                                       "SS", "NG", "J",  "C",  "K",  "T",  "P",  "H"};

// The index of the longest short name that begins rest, or -1.
template <size_t N>
int longest_jamo(const char* const (&names)[N], const char* rest, size_t length, size_t* taken)
{
    int best = -1;
    size_t best_length = 0;
    for (size_t i = 0; i < N; i++) {
        const size_t n = std::strlen(names[i]);
        if (n > length || std::memcmp(names[i], rest, n) != 0)
            continue;
        // The longest match wins, so GGA begins with GG and not G. An empty short name matches any
        // input with length 0, which is why best is tested separately from the length.
        if (best < 0 || n > best_length) {
            best = static_cast<int>(i);
            best_length = n;
        }
    }
    *taken = best_length;
    return best;
}

// The code point of the derived name rest after a marker node; appends rest
// to the output in loose mode.
uint32_t derived_name(uint32_t marker, const char* rest, size_t length, char* out, size_t out_length)
{
    uint32_t code = NOT_FOUND;
    if (marker == HANGUL_MARKER) {
        size_t taken;
        const char* p = rest;
        size_t left = length;
        const int leading = longest_jamo(HANGUL_LEADING, p, left, &taken);
        if (leading < 0)
            return NOT_FOUND;
        p += taken, left -= taken;
        const int vowel = longest_jamo(HANGUL_VOWEL, p, left, &taken);
        if (vowel < 0)
            return NOT_FOUND;
        p += taken, left -= taken;
        const int trailing = longest_jamo(HANGUL_TRAILING, p, left, &taken);
        // The trailing consonant may be empty, but it has to use up what is left of the name.
        if (trailing < 0 || taken != left)
            return NOT_FOUND;
        // There are 21 vowels and 28 trailing entries, hence 588 = 21 * 28 syllables for each
        // leading consonant. HAN has the indices 18, 0 and 4, giving 0xAC00 + 10584 + 4 = 0xD55C.
        code = 0xAC00 + leading * 588 + vowel * 28 + trailing;
    } else {
        if (length != 4 && length != 5)
            return NOT_FOUND;
        uint32_t value = 0;
        for (size_t i = 0; i < length; i++) {
            // Lower-case digits are refused: exact names are upper case, and the loose path has
            // folded its input already.
            const char c = rest[i];
            if (c >= '0' && c <= '9')
                value = value * 16 + (c - '0');
            else if (c >= 'A' && c <= 'F')
                value = value * 16 + (c - 'A' + 10);
            else
                return NOT_FOUND;
        }
        const hex_family& family = HEX_FAMILIES[marker - HANGUL_MARKER - 1];
        for (size_t i = 0; i < family.count; i++)
            if (value >= family.ranges[i].first && value <= family.ranges[i].last)
                code = value;
        if (code == NOT_FOUND)
            return NOT_FOUND;
    }
    // The rest holds no character that loose matching drops, so it can be copied unchanged behind
    // the label already written.
    if (out) {
        std::memcpy(out + out_length, rest, length);
        out[out_length + length] = '\0';
    }
    return code;
}

uint32_t exact_lookup(const unsigned char* siblings, const char* rest, size_t length)
{
    for (const unsigned char* p = siblings;;) {
        const name_node node = read_node(p);
        const size_t n = node.label_length < length ? node.label_length : length;
        const int order = std::memcmp(rest, node.label, n);
        // Siblings are sorted by label, so once the name sorts before one of them no later sibling
        // can match.
        if (order < 0)
            return NOT_FOUND;
        if (order > 0) {
            if (node.last)
                return NOT_FOUND;
            p = node.next;
            continue;
        }
        // The name ends inside the label, as LATIN would against a label LATIN SMALL.
        if (node.label_length > length)
            return NOT_FOUND;
        if (is_marker(node)) {
            // A marker's label is just the prefix of a family; without a syllable or digits after
            // it there is no character.
            if (length == node.label_length)
                return NOT_FOUND;
            return derived_name(node.code, rest + n, length - n, nullptr, 0);
        }
        // The name may also end on an inner node, whose label is a shared prefix and no name of
        // its own.
        if (length == node.label_length)
            return node.has_code ? node.code : NOT_FOUND;
        if (!node.children)
            return NOT_FOUND;
        p = node.children;
        rest += n;
        length -= n;
    }
}

bool is_alnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Matches one label against the canonical rest, writing it to out; the
// number of name characters consumed, or -1.
long match_label(const name_node& node, const char* rest, size_t length, char* out, size_t* out_length)
{
    size_t used = 0;
    for (size_t i = 0; i < node.label_length; i++) {
        const char c = node.label[i];
        // The previous character comes from the output, so it is known even when it belongs to a
        // parent's label.
        const char before = *out_length ? out[*out_length - 1] : '\0';
        // The next character lies in a child when the label ends here, and is taken to be
        // alphanumeric.
        const bool after_is_alnum = i + 1 == node.label_length || is_alnum(node.label[i + 1]);
        // The folded name has no spaces, so those in the label consume nothing. A hyphen is
        // skipped just between alphanumerics; in "LETTER -A" it follows a space and must be
        // present in the name.
        const bool skipped = c == ' ' || (c == '-' && is_alnum(before) && after_is_alnum);
        if (!skipped) {
            if (used == length || rest[used] != c)
                return -1;
            used++;
        }
        // Skipped characters are written too, which restores the proper spelling.
        out[(*out_length)++] = c;
    }
    return static_cast<long>(used);
}

// Tries the siblings in turn and recurses into children. Skipped spaces and hyphens mean that more
// than one sibling can fit and that sort order cannot end the search, so a failed branch falls
// through to the next sibling.
uint32_t loose_lookup(const unsigned char* siblings, const char* rest, size_t length, char* out, size_t out_length)
{
    for (const unsigned char* p = siblings;;) {
        const name_node node = read_node(p);
        // Matching advances a copy of the length, so the next sibling overwrites whatever a failed
        // one wrote.
        size_t written = out_length;
        const long used = match_label(node, rest, length, out, &written);
        if (used >= 0) {
            const size_t left = length - static_cast<size_t>(used);
            uint32_t code = NOT_FOUND;
            if (is_marker(node)) {
                if (left)
                    code = derived_name(node.code, rest + used, left, out, written);
            } else if (!left) {
                if (node.has_code) {
                    out[written] = '\0';
                    code = node.code;
                }
            } else if (node.children) {
                code = loose_lookup(node.children, rest + used, left, out, written);
            }
            if (code != NOT_FOUND)
                return code;
        }
        // Cuts the output back to the parent's prefix; after a complete failure the root call
        // leaves an empty string.
        out[out_length] = '\0';
        if (node.last)
            return NOT_FOUND;
        p = node.next;
    }
}

}  // namespace

const unsigned char* unicode_name_tree_root() { return unicode_name_tree; }

// A null canonical selects the exact search. Otherwise the name must already be folded, and
// canonical receives the proper spelling.
uint32_t unicode_name_lookup(const char* name, size_t length, const unsigned char* tree, char* canonical)
{
    if (length == 0 || length > UNICODE_NAME_MAX_LENGTH)
        return NOT_FOUND;
    if (!canonical)
        return exact_lookup(tree, name, length);
    canonical[0] = '\0';
    return loose_lookup(tree, name, length, canonical, 0);
}

// Loose lookup of a name as the user wrote it. canonical must not be null: it selects the loose
// search and is read back below.
uint32_t _cpp_uname2c_uax44_lm2(const char* name, size_t length, char* canonical)
{
    char folded[UNICODE_NAME_MAX_LENGTH + 1];
    size_t n = 0;
    for (size_t i = 0; i < length; i++) {
        char c = name[i];
        if (c == ' ' || c == '_')
            continue;
        // The neighbours are taken from the original text, so the hyphen in "ZERO-WIDTH" goes
        // while the one in "LETTER -A" stays.
        if (c == '-' && i > 0 && i + 1 < length && is_alnum(name[i - 1]) && is_alnum(name[i + 1]))
            continue;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        // Tested after dropping characters, so a longer spelling passes if its folded form fits.
        if (n == UNICODE_NAME_MAX_LENGTH)
            return NOT_FOUND;
        folded[n++] = c;
    }
    static const char HANGUL_O_E[] = "HANGULJUNGSEONGO-E";
    // Written as "O -E", the hyphen survives folding. Removing it lets this spelling reach the
    // same lookup as "O-E"; the original text is examined afterwards to tell the two characters
    // apart.
    if (n == sizeof HANGUL_O_E - 1 && std::memcmp(folded, HANGUL_O_E, n) == 0) {
        folded[n - 2] = 'E';
        n--;
    }
    uint32_t code = unicode_name_lookup(folded, n, unicode_name_tree, canonical);
    if (code != 0x1180)
        return code;

    // The hyphen of HANGUL JUNGSEONG O-E is significant: without it the name
    // is HANGUL JUNGSEONG OE.
    size_t i = length;
    // Walks back through the original name over trailing separators, the final E and any
    // separators before it. A hyphen found there confirms 0x1180.
    while (i > 0 && (name[i - 1] == ' ' || name[i - 1] == '_'))
        i--;
    if (i == 0 || (name[i - 1] != 'E' && name[i - 1] != 'e'))
        internal_check_failed(__FILE__, __LINE__, "_cpp_uname2c_uax44_lm2");
    i--;
    while (i > 0 && (name[i - 1] == ' ' || name[i - 1] == '_'))
        i--;
    if (i > 0 && name[i - 1] == '-')
        return code;
    const size_t out = std::strlen(canonical);
    // The search wrote the spelling of 0x1180, so O-E is shortened to OE to suit 0x116C.
    if (out >= 3 && std::memcmp(canonical + out - 3, "O-E", 3) == 0) {
        canonical[out - 2] = 'E';
        canonical[out - 1] = '\0';
    }
    return 0x116C;
}
