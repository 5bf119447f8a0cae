/*
 * Scans a preprocessing number by its loose grammar, without judging its value or suffix, and
 * copies the text to the pool.
 */
#include "lexer/lexer_internal.h"

#include "preprocessor/pool_storage.h"

#include "diagnostics/cpp_diagnostics.h"
#include "support/char_classes.h"

namespace {

bool is_separator(const cpp_engine* engine, unsigned char c) { return c == '\'' && engine->options.digit_separators; }

// A sign after an exponent letter that does not follow a digit separator.
bool is_exponent_sign(const cpp_engine* engine, const unsigned char* base, const unsigned char* cur)
{
    if (*cur != '+' && *cur != '-')
        return false;
    const unsigned char letter = cur[-1];
    const bool exponent =
        letter == 'e' || letter == 'E' || ((letter == 'p' || letter == 'P') && engine->options.ext_numbers);
    if (!exponent)
        return false;
    // The bounds test keeps cur[-2] from reading before the number. In "1e+5" the sign belongs to
    // the number; in "1'e+5" the number ends at "1'e".
    return cur - 2 < base || !is_separator(engine, cur[-2]);
}

}  // namespace

void scan_number(cpp_engine* engine, literal_text* number, normalization_state* state)
{
    source_buffer* buffer = current_buffer(engine);
    // The caller has already read the first character, so the number starts one byte back.
    const unsigned char* base = buffer->cur - 1;
    do {
        const unsigned char* cur = buffer->cur;
        const unsigned char* adjacent_separators = nullptr;
        while (is_idchar(*cur) || (*cur == '.' && !is_separator(engine, cur[-1])) || is_separator(engine, *cur) ||
               is_exponent_sign(engine, base, cur)) {
            state->previous = *cur;
            state->previous_class = 0;
            if (is_separator(engine, *cur) && is_separator(engine, cur[-1]) && !adjacent_separators)
                adjacent_separators = cur;
            ++cur;
        }
        // Trailing separators are handed back, since the quote may open a character literal: "1'"
        // yields "1".
        while (cur > buffer->cur && is_separator(engine, cur[-1]))
            --cur;
        // Tested after the trimming, so "1''2" is an error while "1''" is not, its quotes no
        // longer being part of the number.
        if (adjacent_separators && adjacent_separators < cur)
            cpp_report(engine, CPP_LEVEL_ERROR, "adjacent digit separators");
        buffer->cur = cur;
    } while (extends_identifier(engine, false, state));

    const std::size_t length = static_cast<std::size_t>(buffer->cur - base);
    number->length = static_cast<std::uint32_t>(length);
    number->text = cpp_copy_to_pool(engine, base, length);
}
