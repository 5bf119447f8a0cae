// The suffix rules of integer numbers: u, l or ll, z and the imaginary i/j,
// in any order.

#include "literal_suffix_words.h"
#include "preprocessor/numbers.h"

number_kind cpp_integer_suffix_kind(cpp_engine* engine, const unsigned char* s, std::size_t length)
{
    const cpp_option_set& options = engine->options;
    unsigned u = 0, l = 0, i = 0, z = 0;
    for (std::size_t k = length; k-- > 0;) {
        switch (s[k]) {
        case 'z':
        case 'Z':
            ++z;
            break;
        case 'u':
        case 'U':
            ++u;
            break;
        case 'i':
        case 'I':
        case 'j':
        case 'J':
            ++i;
            break;
        case 'l':
        case 'L':
            // A second l must follow the first directly, in the same case.
            if (++l == 2 && s[k + 1] != s[k])
                return NUM_INVALID;
            break;
        default:
            return NUM_INVALID;
        }
    }
    if (l > 2 || u > 1 || i > 1 || z > 1)
        return NUM_INVALID;

    const number_kind sign = u ? NUM_UNSIGNED : 0;
    if (z) {
        if (l || i || !options.is_cxx)
            return NUM_INVALID;
        return NUM_SIZE_T | NUM_SMALL | sign;
    }
    if (i) {
        if (!options.ext_number_suffixes)
            return NUM_INVALID;
        if (library_owns_imaginary_suffixes(engine) && (suffix_is(s, length, "i") || suffix_is(s, length, "il")))
            return NUM_INVALID;
    }
    const number_kind width = l == 0 ? NUM_SMALL : l == 1 ? NUM_MEDIUM : NUM_LARGE;
    return (i ? NUM_IMAGINARY : 0) | sign | width;
}
