/*
 * Recognises bidirectional control characters in their spellings: raw UTF-8 bytes, numeric escapes
 * and named escapes. The functions classify without recording anything; each gives BIDI_NONE for
 * other text. Those that take a location write it just when a kind is found, covering the whole
 * spelling from its first byte or backslash. Numeric escapes are reduced to four hex digits, which
 * one shared table of cases turns into a kind.
 */
#include "unicode/unicode_checks.h"

#include <cstring>

namespace {

// Needs four hex digits, already checked. For "202E", the "20" prefix and the "2" select the first
// group, and "E" folded to "e" gives BIDI_RLO.
bidi_kind kind_of_code(const unsigned char* digits)
{
    if (digits[0] != '2' || digits[1] != '0')
        return BIDI_NONE;
    // Setting this bit lowers a letter and leaves the digits 0 to 9 as they are, since they
    // already have it.
    const unsigned char last = static_cast<unsigned char>(digits[3] | 0x20);  // hex letters in lower case
    switch (digits[2]) {
    case '2':
        switch (last) {
        case 'a':
            return BIDI_LRE;
        case 'b':
            return BIDI_RLE;
        case 'c':
            return BIDI_PDF;
        case 'd':
            return BIDI_LRO;
        case 'e':
            return BIDI_RLO;
        default:
            return BIDI_NONE;
        }
    case '6':
        switch (digits[3]) {
        case '6':
            return BIDI_LRI;
        case '7':
            return BIDI_RLI;
        case '8':
            return BIDI_FSI;
        case '9':
            return BIDI_PDI;
        default:
            return BIDI_NONE;
        }
    case '0':
        switch (last) {
        case 'e':
            return BIDI_LRM;
        case 'f':
            return BIDI_RLM;
        default:
            return BIDI_NONE;
        }
    default:
        return BIDI_NONE;
    }
}

bool all_hex(const unsigned char* text, int count)
{
    // Stops at the first character that is not a hex digit, so a short escape is not read beyond
    // its end.
    for (int i = 0; i < count; ++i) {
        const unsigned char c = text[i];
        if (!((c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')))
            return false;
    }
    return true;
}

bool starts_with(const unsigned char* text, const char* prefix)
{
    return std::strncmp(reinterpret_cast<const char*>(text), prefix, std::strlen(prefix)) == 0;
}

// The closing brace is part of the name, so a longer name that merely begins with one of these
// does not match.
struct named_control {
    const char* name;  // with the closing brace
    bidi_kind kind;
};

constexpr named_control named_controls[] = {
    {"LEFT-TO-RIGHT MARK}", BIDI_LRM},         {"LEFT-TO-RIGHT EMBEDDING}", BIDI_LRE},
    {"LEFT-TO-RIGHT OVERRIDE}", BIDI_LRO},     {"LEFT-TO-RIGHT ISOLATE}", BIDI_LRI},
    {"RIGHT-TO-LEFT MARK}", BIDI_RLM},         {"RIGHT-TO-LEFT EMBEDDING}", BIDI_RLE},
    {"RIGHT-TO-LEFT OVERRIDE}", BIDI_RLO},     {"RIGHT-TO-LEFT ISOLATE}", BIDI_RLI},
    {"POP DIRECTIONAL FORMATTING}", BIDI_PDF}, {"POP DIRECTIONAL ISOLATE}", BIDI_PDI},
    {"FIRST STRONG ISOLATE}", BIDI_FSI},
};

}  // namespace

bidi_kind bidi_kind_from_utf8(cpp_engine* engine, const unsigned char* position, location_t* location)
{
    bidi_kind kind = BIDI_NONE;
    // U+202E is E2 80 AE in UTF-8. The third byte is looked at just when the first two match.
    if (position[0] == 0xE2 && position[1] == 0x80) {
        switch (position[2]) {
        case 0x8E:
            kind = BIDI_LRM;
            break;
        case 0x8F:
            kind = BIDI_RLM;
            break;
        case 0xAA:
            kind = BIDI_LRE;
            break;
        case 0xAB:
            kind = BIDI_RLE;
            break;
        case 0xAC:
            kind = BIDI_PDF;
            break;
        case 0xAD:
            kind = BIDI_LRO;
            break;
        case 0xAE:
            kind = BIDI_RLO;
            break;
        default:
            break;
        }
    } else if (position[0] == 0xE2 && position[1] == 0x81) {
        switch (position[2]) {
        case 0xA6:
            kind = BIDI_LRI;
            break;
        case 0xA7:
            kind = BIDI_RLI;
            break;
        case 0xA8:
            kind = BIDI_FSI;
            break;
        case 0xA9:
            kind = BIDI_PDI;
            break;
        default:
            break;
        }
    }
    if (kind != BIDI_NONE)
        *location = location_of_bytes(engine, position, 3);
    return kind;
}

// text is just after the "u" or "U". *end moves past the escape when a control is found and
// otherwise stays at text.
bidi_kind bidi_kind_from_ucn(const unsigned char* text, bool is_long, const unsigned char** end)
{
    *end = text;
    if (is_long) {
        // All the controls lie below U+10000, so the upper four digits of a long escape must be
        // zero.
        if (!starts_with(text, "0000"))
            return BIDI_NONE;
        text += 4;
    }
    const unsigned char* digits = text;
    if (*text == '{') {
        ++text;
        // A braced escape may have any number of leading zeros: "{00202e}" is reduced to "202e",
        // and the brace must follow at once.
        while (*text == '0')
            ++text;
        digits = text;
        if (!all_hex(digits, 4) || digits[4] != '}' || digits[0] != '2' || digits[1] != '0')
            return BIDI_NONE;
        // Four digits and the closing brace.
        text = digits + 5;
    } else {
        if (!all_hex(digits, 4))
            return BIDI_NONE;
        text = digits + 4;
    }
    const bidi_kind kind = kind_of_code(digits);
    if (kind != BIDI_NONE)
        *end = text;
    return kind;
}

bidi_kind bidi_kind_from_ucn(cpp_engine* engine, const unsigned char* text, bool is_long, location_t* location)
{
    const unsigned char* end;
    const bidi_kind kind = bidi_kind_from_ucn(text, is_long, &end);
    if (kind != BIDI_NONE) {
        const unsigned char* backslash = text - 2;
        *location = location_of_bytes(engine, backslash, static_cast<std::size_t>(end - backslash));
    }
    return kind;
}

// brace is expected two bytes after the backslash. The comparison is exact, so a name in lower
// case is not found.
bidi_kind bidi_kind_from_name(cpp_engine* engine, const unsigned char* brace, location_t* location)
{
    if (*brace != '{')
        return BIDI_NONE;
    for (const named_control& control : named_controls) {
        if (starts_with(brace + 1, control.name)) {
            // For LEFT-TO-RIGHT MARK the range is 3 bytes up to and including the brace plus 19
            // for the name with its closing brace, 22 in all.
            const unsigned char* backslash = brace - 2;
            const std::size_t length = static_cast<std::size_t>(brace + 1 - backslash) + std::strlen(control.name);
            *location = location_of_bytes(engine, backslash, length);
            return control.kind;
        }
    }
    return BIDI_NONE;
}
