// The suffix rules of floating numbers: decimal floating, fixed-point, and
// the counted type letters (f, d, l, w, q, fN, fNx, bf16, imaginary).

#include "literal_suffix_words.h"
#include "preprocessor/numbers.h"
#include "support/char_classes.h"

#include <cstring>

namespace {

// Turns the suffix of a floating number into kind flags, or NUM_INVALID when the letters do not
// fit together. Decimal and fixed-point forms are tried first, since each has a grammar of its
// own. What is left goes through a letter count, which is then checked for combinations and
// language options before one width is chosen. An empty suffix yields the default kind.
constexpr unsigned kLargestFloatN = 240;

// "df", "dd", "dl" or the same in upper case; 0 for mixed case, and no
// answer (false) when the second letter is none of these.
bool decimal_float_suffix(const unsigned char* s, std::size_t length, number_kind* kind)
{
    if (length != 2 || (s[0] != 'd' && s[0] != 'D'))
        return false;
    number_kind width;
    switch (s[1]) {
    case 'f':
    case 'F':
        width = NUM_SMALL;
        break;
    case 'd':
    case 'D':
        width = NUM_MEDIUM;
        break;
    case 'l':
    case 'L':
        width = NUM_LARGE;
        break;
    default:
        return false;
    }
    const bool lower = s[0] == 'd';
    const bool second_lower = s[1] >= 'a';
    *kind = lower == second_lower ? NUM_DECIMAL_FLOAT | width : NUM_INVALID;
    return true;
}

bool is_fixed_point_letter(unsigned char c) { return c == 'k' || c == 'K' || c == 'r' || c == 'R'; }

// The size part of a fixed-point suffix before its final letter: h, l or
// ll (same case); advances past it.
number_kind fixed_point_width(const unsigned char** cursor, const unsigned char* last)
{
    const unsigned char* p = *cursor;
    if (p == last)
        return NUM_MEDIUM;
    if (*p == 'h' || *p == 'H') {
        *cursor = p + 1;
        return NUM_SMALL;
    }
    // Reading p[1] stays in bounds because p is before last. In lLk the cases differ, so one
    // letter is passed and the leftover L makes the suffix invalid.
    if ((*p == 'l' || *p == 'L') && p[1] == *p) {
        *cursor = p + 2;
        return NUM_LARGE;
    }
    if (*p == 'l' || *p == 'L')
        *cursor = p + 1;
    return NUM_MEDIUM;
}

// [u] [h | l | ll] then k or r, the final letter.
number_kind fixed_point_suffix(const unsigned char* s, std::size_t length)
{
    // Needs at least one character, with the last already known to be a fixed-point letter. For
    // ullk, u sets the unsigned flag, ll gives the large width, and the cursor lands on k.
    const unsigned char* p = s;
    const unsigned char* last = s + length - 1;
    number_kind kind = (*last == 'k' || *last == 'K') ? NUM_ACCUM : NUM_FRACT;
    if (*p == 'u' || *p == 'U') {
        kind |= NUM_UNSIGNED;
        ++p;
    }
    kind |= fixed_point_width(&p, last);
    // Anything between the size part and the final letter leaves the cursor short of last.
    return p == last ? kind : NUM_INVALID;
}

// How often each suffix letter or word occurs; must start zeroed. The number n belongs to
// whichever of fn and fnx was seen.
struct type_letters {
    unsigned f, d, l, w, q, i, fn, fnx, bf16;
    unsigned n;
};

// Counts the letters; false for a character no floating suffix has.
bool count_type_letters(const unsigned char* s, std::size_t length, type_letters* seen)
{
    const unsigned char* end = s + length;
    for (const unsigned char* p = s; p < end; ++p) {
        switch (*p) {
        case 'f':
        case 'F':
            // A nonzero digit must follow directly. For f0 the f is counted as a plain one, and
            // the 0 then fails in the default case.
            if (seen->fn + seen->fnx == 0 && p + 1 < end && p[1] >= '1' && p[1] <= '9') {
                // Stops once n reaches the limit, so it cannot overflow: at most 239 * 10 + 9 =
                // 2399. For f2400 it stops at 240, and the remaining 0 is rejected on the next
                // round.
                while (p + 1 < end && is_digit_char(p[1]) && seen->n < kLargestFloatN)
                    seen->n = seen->n * 10 + (*++p - '0');
                if (p + 1 < end && p[1] == 'x') {
                    ++seen->fnx;
                    ++p;
                } else {
                    ++seen->fn;
                }
            } else {
                ++seen->f;
            }
            break;
        case 'b':
        case 'B':
            if (end - p < 4 || (std::memcmp(p, "bf16", 4) != 0 && std::memcmp(p, "BF16", 4) != 0))
                return false;
            ++seen->bf16;
            // Steps over three characters; the loop's own increment takes the fourth.
            p += 3;
            break;
        case 'd':
        case 'D':
            ++seen->d;
            break;
        case 'l':
        case 'L':
            ++seen->l;
            break;
        case 'w':
        case 'W':
            ++seen->w;
            break;
        case 'q':
        case 'Q':
            ++seen->q;
            break;
        case 'i':
        case 'I':
        case 'j':
        case 'J':
            ++seen->i;
            break;
        default:
            return false;
        }
    }
    return true;
}

// Accepts 16 and the multiples of 32 up to 224 except 96 for fN, and 32, 64 or 128 for fNx.
// Without either, n is 0 and passes.
bool valid_float_n(const type_letters& seen)
{
    if (seen.n > kLargestFloatN)
        return false;
    if (seen.fnx && seen.n != 32 && seen.n != 64 && seen.n != 128)
        return false;
    if (seen.fn && ((seen.n != 16 && seen.n % 32 != 0) || seen.n == 96))
        return false;
    return true;
}

}  // namespace

number_kind cpp_float_suffix_kind(cpp_engine* engine, const unsigned char* s, std::size_t length)
{
    const cpp_option_set& options = engine->options;
    number_kind decimal;
    // Has to come before the letter count, where dd would be two type letters and therefore
    // invalid.
    if (decimal_float_suffix(s, length, &decimal))
        return decimal;
    if (options.ext_number_suffixes && length > 0 && is_fixed_point_letter(s[length - 1]))
        return fixed_point_suffix(s, length);

    type_letters seen{};
    if (!count_type_letters(s, length, &seen))
        return NUM_INVALID;
    // At most one type may be named, so fl is rejected, while fi passes as one type plus the
    // imaginary letter.
    const unsigned types = seen.f + seen.d + seen.l + seen.w + seen.q + seen.fn + seen.fnx + seen.bf16;
    if (types > 1 || seen.i > 1 || !valid_float_n(seen))
        return NUM_INVALID;
    if (seen.i) {
        if (!options.ext_number_suffixes)
            return NUM_INVALID;
        // These exact spellings are refused so that the caller can treat them as user-defined
        // suffixes; li is not among them and stays imaginary.
        if (library_owns_imaginary_suffixes(engine) &&
            (suffix_is(s, length, "i") || suffix_is(s, length, "il") || suffix_is(s, length, "if")))
            return NUM_INVALID;
    }
    if ((seen.w || seen.q) && !options.ext_number_suffixes)
        return NUM_INVALID;

    const number_kind imaginary = seen.i ? NUM_IMAGINARY : 0;
    if (seen.f)
        return imaginary | NUM_SMALL;
    if (seen.d)
        return imaginary | NUM_MEDIUM;
    if (seen.l)
        return imaginary | NUM_LARGE;
    if (seen.w)
        return imaginary | NUM_MACHINE_W;
    if (seen.q)
        return imaginary | NUM_MACHINE_Q;
    if (seen.fn)
        return imaginary | NUM_FLOAT_N | num_float_n_bits(seen.n);
    if (seen.fnx)
        return imaginary | NUM_FLOAT_NX | num_float_n_bits(seen.n);
    if (seen.bf16)
        return imaginary | NUM_BFLOAT16;
    return imaginary | NUM_DEFAULT;
}
