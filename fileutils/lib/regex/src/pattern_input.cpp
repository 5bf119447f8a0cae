/*
 * Presents a pattern or subject as a window of converted text: translated, upper-cased when case
 * is ignored, and decoded to wide characters in multibyte locales. An open call sizes the window,
 * pattern_input_extend enlarges it, pattern_input_reposition moves it, and the build functions
 * resume converting at valid_length. Positions count converted bytes from the window start, and
 * window_start is the raw offset of position 0. Converted and raw counts agree until folding
 * changes a character's encoded length; from then on raw_offsets maps between them. tip_context
 * holds the context of what precedes the window.
 */
#include "pattern_input.h"

#include "automaton.h"
#include "fileutils/pattern.h"
#include "match_context.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <new>

namespace {

unsigned char translated(const pattern_input& input, unsigned char b)
{
    return input.translation ? input.translation[b] : b;
}

unsigned char* owned_bytes(pattern_input& input) { return input.converted_storage.data(); }

// Single-byte conversion: translation, then upper case when folding.
void build_bytes(pattern_input& input)
{
    // Conversion ends at the window or at the text, whichever comes first, and starts at
    // valid_length so that bytes already converted are not done again.
    const std::int64_t end = std::min(input.buffer_length, input.logical_length);
    const unsigned char* raw = input.raw_text + input.window_start;
    unsigned char* out = owned_bytes(input);
    for (std::int64_t i = input.valid_length; i < end; ++i) {
        // Translation comes before folding, so the table sees the raw byte and the case change
        // applies to its result.
        unsigned char b = translated(input, raw[i]);
        if (input.ignore_case)
            b = static_cast<unsigned char>(std::toupper(b));
        out[i] = b;
    }
    input.valid_length = input.valid_raw_length = std::max(input.valid_length, end);
}

// One character read from the text; bytes that begin none count as a
// single-byte character of their own value and leave the state unchanged.
struct char_read {
    wchar_t wc;
    std::size_t length;
    // False when the byte merely stands for itself; such a character is not folded later.
    bool decoded;
};

char_read read_char(const unsigned char* bytes, std::size_t avail, std::mbstate_t& state)
{
    wchar_t wc = 0;
    const std::mbstate_t saved = state;
    const std::size_t r = std::mbrtowc(&wc, reinterpret_cast<const char*>(bytes), avail, &state);
    // A zero result means a null character, for which mbrtowc reports no length; it is taken as
    // one byte of value 0. Invalid and truncated sequences also advance by one byte, so each read
    // makes progress.
    if (r == static_cast<std::size_t>(-1) || r == static_cast<std::size_t>(-2) || r == 0) {
        state = saved;
        return char_read{static_cast<wchar_t>(bytes[0]), 1, false};
    }
    return char_read{wc, r, true};
}

// The bytes of at most one character at an absolute raw offset, through
// the translation table when there is one.
const unsigned char* fetch(const pattern_input& input, std::int64_t at, unsigned char (&scratch)[MB_LEN_MAX],
                           std::size_t& avail)
{
    // Limited to the end of the text, so a character cut off there reads as incomplete and its
    // bytes count singly.
    avail = static_cast<std::size_t>(std::min<std::int64_t>(input.raw_length - at, input.max_char_bytes));
    const unsigned char* p = input.raw_text + at;
    if (!input.translation)
        return p;
    for (std::size_t k = 0; k < avail; ++k)
        scratch[k] = input.translation[p[k]];
    return scratch;
}

// Folding changed a character's encoded length: from now on every
// converted position records its raw offset.
void enter_offset_mode(pattern_input& input)
{
    // Up to this point each position equals its raw offset, so the part already converted is
    // filled with the identity.
    input.raw_offsets.resize(static_cast<std::size_t>(input.buffer_length));
    for (std::int64_t i = 0; i < input.valid_length; ++i)
        input.raw_offsets[static_cast<std::size_t>(i)] = i;
    input.offsets_in_use = true;
}

// Multibyte conversion, one character at a time with the carried state;
// with folding every character becomes its upper-case form. Stops when
// the next character does not fit in the window, to resume after growth.
void build_wide(pattern_input& input)
{
    // Relative to the window start, like valid_raw_length, whereas `at` below is an absolute
    // offset.
    const std::int64_t raw_end = input.raw_length - input.window_start;
    // ASCII bytes in the initial shift state are characters of their own.
    const bool fast_ascii = !input.translation && !input.ascii_incompatible;
    unsigned char scratch[MB_LEN_MAX];
    char folded[MB_LEN_MAX];
    while (input.valid_raw_length < raw_end && input.valid_length < input.buffer_length) {
        const std::int64_t at = input.window_start + input.valid_raw_length;
        const std::int64_t here = input.valid_length;
        const std::size_t space = static_cast<std::size_t>(input.buffer_length - here);
        const unsigned char first = input.raw_text[at];
        // This path writes no raw offset, so it must not run in offset mode. It also needs the
        // initial shift state, because within a shift sequence an ASCII byte may be part of
        // another character.
        if (fast_ascii && !input.offsets_in_use && first < 0x80 && std::mbsinit(&input.decode_state)) {
            const unsigned char b = input.ignore_case ? static_cast<unsigned char>(std::toupper(first)) : first;
            if (input.converted_owned)
                owned_bytes(input)[here] = b;
            input.wide[static_cast<std::size_t>(here)] = b;
            ++input.valid_length;
            ++input.valid_raw_length;
            continue;
        }
        std::size_t avail = 0;
        const unsigned char* bytes = fetch(input, at, scratch, avail);
        // Kept so that a character that does not fit can be read again from the same state after
        // the window has grown.
        const std::mbstate_t saved = input.decode_state;
        const char_read c = read_char(bytes, avail, input.decode_state);
        const unsigned char* emit = bytes;
        std::size_t emit_length = c.length;
        wchar_t wc = c.wc;
        // A byte that begins no character stands for itself: it has no case.
        if (input.ignore_case && c.decoded) {
            const wint_t upper = std::towupper(static_cast<wint_t>(wc));
            std::mbstate_t state{};
            // A character without a distinct upper-case form, or whose form cannot be encoded,
            // keeps its original bytes; -1 stands for both cases.
            const std::size_t length = upper == static_cast<wint_t>(wc)
                                           ? static_cast<std::size_t>(-1)
                                           : std::wcrtomb(folded, static_cast<wchar_t>(upper), &state);
            if (length != static_cast<std::size_t>(-1)) {
                emit = reinterpret_cast<const unsigned char*>(folded);
                emit_length = length;
                wc = static_cast<wchar_t>(upper);
            }
        }
        // A character is never split across the window's end. The state goes back to before it and
        // neither count moves, so the next build starts with this same character.
        if (emit_length > space) {
            input.decode_state = saved;
            break;
        }
        if (emit_length != c.length && !input.offsets_in_use)
            enter_offset_mode(input);
        if (input.converted_owned)
            std::memcpy(owned_bytes(input) + here, emit, emit_length);
        // The first position carries the wide value and the others are marked as non-starts. When
        // a two-byte character at raw offset 4 grows to three bytes, its positions record 4, 5 and
        // 5, since the offset is held at the character's last raw byte.
        for (std::size_t k = 0; k < emit_length; ++k) {
            const std::size_t i = static_cast<std::size_t>(here) + k;
            input.wide[i] = k == 0 ? static_cast<std::int32_t>(wc) : NO_CHAR_HERE;
            if (input.offsets_in_use)
                input.raw_offsets[i] = input.valid_raw_length + static_cast<std::int64_t>(std::min(k, c.length - 1));
        }
        if (emit_length != c.length) {
            // Both limits count converted positions, so they follow the change: two bytes folded
            // to one shorten the text by 1. The stop moves only for characters that begin before
            // it.
            const std::int64_t change = static_cast<std::int64_t>(emit_length) - static_cast<std::int64_t>(c.length);
            input.logical_length += change;
            if (at < input.raw_stop)
                input.stop += change;
        }
        input.valid_length += static_cast<std::int64_t>(emit_length);
        input.valid_raw_length += static_cast<std::int64_t>(c.length);
    }
}

// Converts from the valid length on as far as the window allows.
void build(pattern_input& input)
{
    // With neither decoding nor conversion the raw bytes serve directly, so the whole remaining
    // text is valid whatever the buffer length.
    if (input.multibyte())
        build_wide(input);
    else if (input.converted_owned)
        build_bytes(input);
    else
        input.valid_length = input.valid_raw_length = input.logical_length;
}

int build_checked(pattern_input& input)
{
    try {
        build(input);
    } catch (const std::bad_alloc&) {
        return REG_ESPACE;
    }
    return PATTERN_OK;
}

void set_up(pattern_input& input, const unsigned char* text, std::int64_t length, const unsigned char* translation,
            bool ignore_case, const pattern_automaton& dfa)
{
    // Everything left from an earlier use is dropped. The word table and word_ops_used are not set
    // here; the open functions fill them in afterwards.
    input = pattern_input{};
    input.raw_text = text;
    input.raw_length = length;
    input.logical_length = length;
    input.stop = length;
    input.raw_stop = length;
    input.translation = translation;
    input.ignore_case = ignore_case;
    input.converted_owned = translation != nullptr || ignore_case;
    input.max_char_bytes = dfa.max_char_bytes;
    input.is_utf8 = dfa.is_utf8;
    input.ascii_incompatible = dfa.ascii_incompatible;
    input.anchors_at_newline = dfa.anchors_at_newline;
}

void point_at_window(pattern_input& input)
{
    // Has to be called again whenever the storage is resized or the window start moves, as the
    // pointer would otherwise refer to the old place.
    input.converted = input.converted_owned ? input.converted_storage.data() : input.raw_text + input.window_start;
}

unsigned text_start_context(int eflags)
{
    // The start of the text also counts as the start of a line, unless REG_NOTBOL says otherwise.
    return (eflags & REG_NOTBOL) ? CTX_BUFFER_START : CTX_BUFFER_START | CTX_NEWLINE;
}

unsigned char_context(const pattern_input& input, std::int32_t wc)
{
    // Word characters are looked for only when the pattern uses word operators; otherwise a letter
    // has context 0.
    if (input.word_ops_used && (wc == L'_' || std::iswalnum(static_cast<wint_t>(wc))))
        return CTX_WORD;
    if (wc == L'\n' && input.anchors_at_newline)
        return CTX_NEWLINE;
    return 0;
}

unsigned byte_context(const pattern_input& input, unsigned char b)
{
    if (input.word_chars->contains(b))
        return CTX_WORD;
    if (b == '\n' && input.anchors_at_newline)
        return CTX_NEWLINE;
    return 0;
}

// The window goes back to the start of the text, empty.
void reset_window(pattern_input& input, int eflags)
{
    // Nothing converted is kept, so decoding starts afresh, the limits return to raw values and
    // offset mode ends until folding requires it again.
    input.decode_state = std::mbstate_t{};
    input.window_start = 0;
    input.logical_length = input.raw_length;
    input.stop = input.raw_stop;
    input.valid_length = input.valid_raw_length = 0;
    input.offsets_in_use = false;
    input.tip_context = text_start_context(eflags);
}

// Drops the first `positions` converted positions (`raw` raw bytes) of
// the valid window, keeping the rest.
void slide_valid(pattern_input& input, std::int64_t positions, std::int64_t raw, int eflags)
{
    // Must come before the moves below, which overwrite the character that now precedes the
    // window.
    input.tip_context = pattern_input_context_at(input, positions - 1, eflags);
    const std::size_t from = static_cast<std::size_t>(positions);
    const std::size_t kept = static_cast<std::size_t>(input.valid_length - positions);
    if (input.converted_owned)
        std::memmove(owned_bytes(input), owned_bytes(input) + from, kept);
    if (input.multibyte())
        std::memmove(input.wide.data(), input.wide.data() + from, kept * sizeof(std::int32_t));
    if (input.offsets_in_use) {
        // Offsets are rebased to the new window start: 0, 2, 3 with one position and two raw bytes
        // dropped become 0, 1.
        for (std::size_t i = 0; i < kept; ++i)
            input.raw_offsets[i] = input.raw_offsets[from + i] - raw;
    }
    input.valid_length -= positions;
    input.valid_raw_length -= raw;
}

// A character found in the raw text; start is an absolute offset and length counts raw bytes.
struct located_char {
    std::int64_t start;
    std::int64_t length;
    std::int32_t wc;
    bool decoded;
};

// The character that contains an absolute raw offset, in UTF-8: the lead
// byte lies at most a few continuation bytes back.
located_char utf8_char_containing(const pattern_input& input, std::int64_t at)
{
    auto continuation = [&](std::int64_t i) {
        const unsigned char b = translated(input, input.raw_text[i]);
        return b >= 0x80 && b <= 0xBF;
    };
    std::int64_t lead = at;
    // Stepping back is bounded by the longest character, so a long run of stray continuation bytes
    // does not lead back to the text start.
    for (int k = 0; k < input.max_char_bytes && lead > 0 && continuation(lead); ++k)
        --lead;
    unsigned char scratch[MB_LEN_MAX];
    std::size_t avail = 0;
    const unsigned char* bytes = fetch(input, lead, scratch, avail);
    std::mbstate_t state{};
    const char_read c = read_char(bytes, avail, state);
    // For a three-byte character at offset 4 and `at` 5, 4 + 3 is past 5, so it contains the byte.
    // If the character read ends at or before `at`, the byte there belongs to no character and
    // stands alone.
    if (lead + static_cast<std::int64_t>(c.length) > at)
        return located_char{lead, static_cast<std::int64_t>(c.length), c.wc, c.decoded};
    return located_char{at, 1, static_cast<std::int32_t>(translated(input, input.raw_text[at])), false};
}

// The same in other encodings: decoding forward from a character start,
// carrying the state, which ends just after the character found.
located_char decoded_char_containing(const pattern_input& input, std::int64_t from, std::mbstate_t& state,
                                     std::int64_t at)
{
    unsigned char scratch[MB_LEN_MAX];
    // `from` must be a character start no later than `at`, with `state` matching it. Each read
    // advances by at least one byte, so the loop ends.
    for (;;) {
        std::size_t avail = 0;
        const unsigned char* bytes = fetch(input, from, scratch, avail);
        const char_read c = read_char(bytes, avail, state);
        const std::int64_t length = static_cast<std::int64_t>(c.length);
        if (from + length > at)
            return located_char{from, length, c.wc, c.decoded};
        from += length;
    }
}

// A character's wide value as the builders convert it.
std::int32_t converted_wide(const pattern_input& input, const located_char& c)
{
    if (!input.ignore_case || !c.decoded)
        return c.wc;
    return static_cast<std::int32_t>(std::towupper(static_cast<wint_t>(c.wc)));
}

// Repositioning beyond what is usable of the window: the character that
// ends before raw offset `d` (from the window start) gives the context,
// and its bytes at or after `d` begin the new window as non-starts.
void recompute_window(pattern_input& input, std::int64_t d, std::int64_t resume_from, std::mbstate_t resume_state)
{
    // The caller subtracts `d` in raw bytes afterwards, so the limits first return to raw
    // distances from the old window start.
    if (input.offsets_in_use) {
        input.logical_length = input.raw_length - input.window_start;
        input.stop = input.raw_stop - input.window_start;
        input.offsets_in_use = false;
    }
    input.valid_length = input.valid_raw_length = 0;
    const std::int64_t before = input.window_start + d - 1;
    // In a single-byte locale the preceding byte alone decides the context, and no character can
    // reach into the new window.
    if (!input.multibyte()) {
        unsigned char b = translated(input, input.raw_text[before]);
        if (input.ignore_case)
            b = static_cast<unsigned char>(std::toupper(b));
        input.tip_context = byte_context(input, b);
        return;
    }
    located_char c{};
    if (input.is_utf8) {
        c = utf8_char_containing(input, before);
        input.decode_state = std::mbstate_t{};
    } else {
        c = decoded_char_containing(input, resume_from, resume_state, before);
        input.decode_state = resume_state;
    }
    input.tip_context = char_context(input, converted_wide(input, c));
    // With a three-byte character at offset 4 and `before` 5, the tail is 4 + 3 - 6 = 1, so one
    // position of the new window belongs to a character begun earlier. No match step can take it
    // for a character start.
    const std::int64_t tail = c.start + c.length - (before + 1);
    for (std::int64_t i = 0; i < tail; ++i) {
        input.wide[static_cast<std::size_t>(i)] = NO_CHAR_HERE;
        if (input.converted_owned)
            owned_bytes(input)[i] = 0xFF;
    }
    // The tail counts as already converted, so the next build continues at the first full
    // character.
    input.valid_length = input.valid_raw_length = tail;
}

// In offset mode: the converted position where the character that starts
// at raw offset `d` of the valid window begins; -1 when `d` lies inside a
// character.
std::int64_t converted_start_of(const pattern_input& input, std::int64_t d)
{
    // The end of the valid part is a character boundary without an entry in raw_offsets, so it is
    // answered before the lookup.
    if (d == input.valid_raw_length)
        return input.valid_length;
    const std::int64_t c = input.converted_index_of(d);
    // converted_index_of gives the next character start when `d` lies inside a character;
    // comparing the recorded offset tells the two cases apart.
    if (c < input.valid_length && input.raw_offsets[static_cast<std::size_t>(c)] == d)
        return c;
    return -1;
}

}  // namespace

std::int64_t pattern_input::raw_offset_of(std::int64_t i) const
{
    if (!offsets_in_use)
        return i;
    if (i >= logical_length)
        return raw_length - window_start;
    // Text not yet converted is assumed to map one to one: with 3 valid positions for 4 raw bytes,
    // position 5 gives 4 + 2 = 6.
    if (i >= valid_length)
        return valid_raw_length + (i - valid_length);
    return raw_offsets[static_cast<std::size_t>(i)];
}

std::int64_t pattern_input::converted_index_of(std::int64_t raw) const
{
    if (!offsets_in_use)
        return raw;
    if (raw >= valid_raw_length)
        return valid_length + (raw - valid_raw_length);
    // The first character start whose raw offset is at least `raw`.
    const auto first = raw_offsets.begin();
    // The recorded offsets never decrease, as the binary search requires. For offsets 0, 1, 1, 2,
    // where a two-byte character became three, raw 1 finds position 1, and the loop moves on to 3,
    // the next character start.
    std::int64_t low = std::lower_bound(first, first + valid_length, raw) - first;
    while (low < valid_length && !begins_char(low))
        ++low;
    return low;
}

std::int64_t pattern_input::char_length(std::int64_t i) const
{
    if (!multibyte())
        return 1;
    std::int64_t n = 1;
    // Counts the non-start marks after i, as far as the text is converted.
    while (i + n < valid_length && wide_at(i + n) == NO_CHAR_HERE)
        ++n;
    return n;
}

int pattern_input_resize(pattern_input& input, std::int64_t size)
{
    if (size < 0)
        return REG_ESPACE;
    // Checked against the widest element stored per position, the 64-bit raw offset, so that no
    // byte count can wrap.
    if (input.multibyte() && static_cast<std::uint64_t>(size) > SIZE_MAX / sizeof(std::int64_t))
        return REG_ESPACE;
    const std::size_t n = static_cast<std::size_t>(size);
    try {
        if (input.multibyte())
            input.wide.resize(n);
        // The offset table stays empty until offset mode is first entered, so other inputs do not
        // pay for it.
        if (!input.raw_offsets.empty())
            input.raw_offsets.resize(n);
        if (input.converted_owned)
            input.converted_storage.resize(n);
    } catch (const std::bad_alloc&) {
        return REG_ESPACE;
    }
    input.buffer_length = size;
    // Resizing may have moved the storage that `converted` points into.
    point_at_window(input);
    return PATTERN_OK;
}

int pattern_input_open_for_compile(pattern_input& input, const unsigned char* pattern, std::int64_t length,
                                   const unsigned char* translation, bool ignore_case, const pattern_automaton& dfa)
{
    set_up(input, pattern, length, translation, ignore_case, dfa);
    input.word_chars = &dfa.word_chars;
    input.word_ops_used = dfa.word_ops_used;
    if (int err = pattern_input_resize(input, length + 1))
        return err;
    if (!input.multibyte())
        return build_checked(input);
    // A pattern is converted whole before use. Folding may need more room than the pattern's own
    // length, so the window doubles until every raw byte is consumed: a length of 4 tries 5, 10,
    // 20 and so on.
    for (;;) {
        if (int err = build_checked(input))
            return err;
        if (input.valid_raw_length >= input.raw_length)
            return PATTERN_OK;
        if (int err = pattern_input_resize(input, 2 * input.buffer_length))
            return err;
    }
}

int pattern_input_open_for_match(pattern_input& input, const unsigned char* subject, std::int64_t length,
                                 std::int64_t initial_size, const unsigned char* translation, bool ignore_case,
                                 const pattern_automaton& dfa)
{
    set_up(input, subject, length, translation, ignore_case, dfa);
    // A subject starts with a small window, but one that holds at least the longest character, so
    // that conversion can advance and recompute_window has room for a tail.
    const std::int64_t size = std::max<std::int64_t>(dfa.max_char_bytes, std::min(initial_size, length + 1));
    if (int err = pattern_input_resize(input, size))
        return err;
    input.word_chars = &dfa.word_chars;
    input.word_ops_used = dfa.word_ops_used;
    // Raw bytes need no conversion and are valid at once. In the other cases nothing is converted
    // yet; that happens in pattern_input_extend or pattern_input_reposition.
    if (!input.converted_owned && !input.multibyte())
        input.valid_length = input.valid_raw_length = length;
    return PATTERN_OK;
}

int pattern_input_extend(match_context& match, std::int64_t min_size)
{
    pattern_input& input = match.input;
    if (static_cast<std::uint64_t>(input.buffer_length) >= SIZE_MAX / sizeof(void*) / 2)
        return REG_ESPACE;
    // The window doubles but does not go past the text unless min_size asks for it. With 64
    // positions and a text of 100, the new size is 100.
    std::int64_t size = std::max(min_size, std::min(input.logical_length, 2 * input.buffer_length));
    // A folded form longer than the rest of the text still needs room.
    if (size <= input.buffer_length)
        size = input.buffer_length + input.max_char_bytes;
    if (int err = pattern_input_resize(input, size))
        return err;
    if (match.has_state_log) {
        try {
            // The log has one entry more than the window, for the position after its last byte,
            // and new entries start as null.
            match.state_log.resize(static_cast<std::size_t>(input.buffer_length) + 1, nullptr);
        } catch (const std::bad_alloc&) {
            return REG_ESPACE;
        }
    }
    return build_checked(input);
}

int pattern_input_reposition(pattern_input& input, std::int64_t raw_offset, int eflags)
{
    const std::int64_t ahead = raw_offset - input.window_start;
    // Taken only when the target lies within the text ahead; a move backward goes through the
    // reset below.
    if (!input.converted_owned && !input.multibyte() && ahead >= 0 && ahead <= input.valid_raw_length) {
        // Unconverted bytes: the window is the subject from the offset on.
        if (ahead > 0)
            input.tip_context = pattern_input_context_at(input, ahead - 1, eflags);
        input.window_start = raw_offset;
        input.logical_length -= ahead;
        input.stop -= ahead;
        input.valid_length = input.valid_raw_length = input.logical_length;
        input.converted = input.raw_text + raw_offset;
        input.read_index = 0;
        return PATTERN_OK;
    }
    if (raw_offset < input.window_start)
        reset_window(input, eflags);
    // After a reset window_start is 0, so `d` is never negative from here on.
    const std::int64_t d = raw_offset - input.window_start;
    std::int64_t positions = d;
    if (d > 0) {
        std::int64_t kept_from = -1;
        // In offset mode a raw distance is a usable cut only where a character starts; otherwise
        // kept_from stays -1 and the window is recomputed.
        if (d <= input.valid_raw_length)
            kept_from = input.offsets_in_use ? converted_start_of(input, d) : d;
        if (kept_from >= 0) {
            positions = kept_from;
            slide_valid(input, positions, d, eflags);
        } else if (d > input.valid_raw_length) {
            // The target is past the converted part, so decoding can go on from its end with the
            // state carried there.
            recompute_window(input, d, input.window_start + input.valid_raw_length, input.decode_state);
        } else {
            // Inside a character whose folded form changed length; outside UTF-8
            // the characters are found again from the text start.
            recompute_window(input, d, 0, std::mbstate_t{});
        }
    }
    input.window_start = raw_offset;
    // `positions` is in converted units after a slide and in raw bytes after a recompute, which
    // has put the limits back into raw units too.
    input.logical_length -= positions;
    input.stop -= positions;
    point_at_window(input);
    input.read_index = 0;
    return build_checked(input);
}

// Context of the character at a window position. Index -1 stands for whatever precedes the window,
// and any index from logical_length on is the end of the text, which also ends a line unless
// REG_NOTEOL is set.
unsigned pattern_input_context_at(const pattern_input& input, std::int64_t index, int eflags)
{
    if (index < 0)
        return input.tip_context;
    if (index >= input.logical_length)
        return (eflags & REG_NOTEOL) ? CTX_BUFFER_END : CTX_BUFFER_END | CTX_NEWLINE;
    if (input.multibyte()) {
        // A position inside a character takes the context of its first position. If that lies
        // before the window, tip_context already describes the character.
        while (index >= 0 && input.wide_at(index) == NO_CHAR_HERE)
            --index;
        if (index < 0)
            return input.tip_context;
        return char_context(input, input.wide_at(index));
    }
    return byte_context(input, input.converted[index]);
}

// Takes an absolute offset and reads the raw text directly, so the answer does not depend on where
// the window is or how much of it is converted.
unsigned pattern_input_raw_context(const pattern_input& input, std::int64_t offset, int eflags)
{
    if (offset < 0)
        return text_start_context(eflags);
    if (offset >= input.raw_length)
        return (eflags & REG_NOTEOL) ? CTX_BUFFER_END : CTX_BUFFER_END | CTX_NEWLINE;
    return byte_context(input, input.raw_text[offset]);
}
