/*
 * Matches an option argument against a null-terminated word list, by unique abbreviation or
 * exactly, and reports bad arguments with the valid choices. An optional values array parallel to
 * the words marks synonyms: words whose values have equal bytes count as the same choice.
 * arg_match_or_die joins the search, the report and the failure callback, for which arg_match_die
 * can serve.
 */
#include "fileutils/arg_match.h"

#include "fileutils/diag.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void (*usage_routine)(int status);

const char* value_at(const void* values, size_t value_size, size_t i)
{
    return static_cast<const char*>(values) + value_size * i;
}

bool same_value(const void* values, size_t value_size, size_t a, size_t b)
{
    return memcmp(value_at(values, value_size, a), value_at(values, value_size, b), value_size) == 0;
}

}  // namespace

// Returns the index of the match, -1 for none or -2 for an ambiguous abbreviation. With the words
// "none" and "numbered", "no" gives 0, while "n" gives -2 unless their values are equal.
ptrdiff_t arg_match(const char* argument, const char* const* words, const void* values, size_t value_size)
{
    const size_t length = strlen(argument);
    ptrdiff_t match = -1;
    bool ambiguous = false;
    for (size_t i = 0; words[i]; ++i) {
        if (strncmp(words[i], argument, length) != 0)
            continue;
        // An exact word wins at once, even if earlier words made the argument look ambiguous.
        if (strlen(words[i]) == length)
            return static_cast<ptrdiff_t>(i);
        if (match == -1)
            match = static_cast<ptrdiff_t>(i);
        else if (!values || !same_value(values, value_size, match, i))
            ambiguous = true;
    }
    return ambiguous ? -2 : match;
}

ptrdiff_t arg_match_exact(const char* argument, const char* const* words)
{
    for (size_t i = 0; words[i]; ++i)
        if (strcmp(words[i], argument) == 0)
            return static_cast<ptrdiff_t>(i);
    return -1;
}

void arg_match_report(const char* context, const char* argument, ptrdiff_t problem)
{
    const char* format =
        problem == -1 ? translate("invalid argument %s for %s") : translate("ambiguous argument %s for %s");
    diag_error(0, 0, format, quote_slot_styled(0, QS_LOCALE, argument), quote_name_slot(1, context));
}

void arg_match_list_valid(const char* const* words, const void* values, size_t value_size)
{
    fputs(translate("Valid arguments are:"), stderr);
    size_t line_start = 0;
    for (size_t i = 0; words[i]; ++i) {
        // Synonyms share a line only when adjacent. Values 0, 1, 1 print the first word alone and
        // the other two together.
        if (i == 0 || !values || !same_value(values, value_size, line_start, i)) {
            fprintf(stderr, "\n  - %s", quote_name(words[i]));
            line_start = i;
        } else {
            fprintf(stderr, ", %s", quote_name(words[i]));
        }
    }
    putc('\n', stderr);
}

ptrdiff_t arg_match_or_die(const char* context, const char* argument, const char* const* words, const void* values,
                           size_t value_size, arg_match_failure on_failure, bool allow_abbreviations)
{
    ptrdiff_t result =
        allow_abbreviations ? arg_match(argument, words, values, value_size) : arg_match_exact(argument, words);
    if (result >= 0)
        return result;
    arg_match_report(context, argument, result);
    arg_match_list_valid(words, values, value_size);
    // The callback is expected to end the program; if it returns, the caller gets -1.
    on_failure();
    return -1;
}

// Among synonyms the first word in the list is returned.
const char* arg_match_value_name(const void* value, const char* const* words, const void* values, size_t value_size)
{
    for (size_t i = 0; words[i]; ++i)
        if (memcmp(value, value_at(values, value_size, i), value_size) == 0)
            return words[i];
    return nullptr;
}

void arg_match_set_usage(void (*print_usage)(int status)) { usage_routine = print_usage; }

void arg_match_die()
{
    if (usage_routine)
        usage_routine(EXIT_FAILURE);
    // Also covers a usage routine that returns.
    exit(EXIT_FAILURE);
}
