/*
 * Walks argv and delivers one option per call, keeping its place in an option_scan_state.
 * option_scan_r does the work: while a cluster of short options lasts it takes the next letter,
 * otherwise next_element chooses the element and option_long_match looks long names up in the
 * table. In ORDER_PERMUTE, operands are skipped and argv itself is reordered, so that they end up
 * behind the options. The entry points without a state parameter share process_state and exchange
 * it with optind, opterr, optarg and optopt around each call.
 */
#include "fileutils/option_scan.h"

#include "fileutils/translate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Static and therefore zeroed, so the first scan finds it not initialised. Scans of two argument
// vectors must not be interleaved through it; the "_r" functions take a state of their own.
option_scan_state process_state;

// A lone "-" counts as an operand.
bool is_operand(const char* element) { return element[0] != '-' || element[1] == '\0'; }

// Moves the skipped operands [first_nonopt, last_nonopt) behind the
// options [last_nonopt, next_index), keeping the order inside each block.
void option_permute(char** argv, option_scan_state* d)
{
    int bottom = d->first_nonopt;
    int middle = d->last_nonopt;
    int top = d->next_index;
    // Each round swaps the shorter block into its final place and goes on with the rest, so no
    // extra memory is needed. For "a b -x" the rounds give "-x b a" and then "-x a b".
    while (top > middle && middle > bottom) {
        if (top - middle > middle - bottom) {
            int length = middle - bottom;
            for (int i = 0; i < length; ++i) {
                char* t = argv[bottom + i];
                argv[bottom + i] = argv[top - length + i];
                argv[top - length + i] = t;
            }
            top -= length;
        } else {
            int length = top - middle;
            for (int i = 0; i < length; ++i) {
                char* t = argv[bottom + i];
                argv[bottom + i] = argv[middle + i];
                argv[middle + i] = t;
            }
            bottom += length;
        }
    }
    // The operands now end at next_index: with first 1, last 3 and next 4, the block becomes [2,
    // 4).
    d->first_nonopt += d->next_index - d->last_nonopt;
    d->last_nonopt = d->next_index;
}

// Moves a skipped block behind the options found after it, if any.
void move_skipped_block(char** argv, option_scan_state* d)
{
    // With no operands skipped so far, the empty block just moves up to next_index; the caller
    // then sets last_nonopt. With no new options there is nothing to move.
    if (d->first_nonopt != d->last_nonopt && d->last_nonopt != d->next_index)
        option_permute(argv, d);
    else if (d->last_nonopt != d->next_index)
        d->first_nonopt = d->next_index;
}

void print_ambiguity(char** argv, const long_option* table, const unsigned char* marked, int rows, const char* prefix,
                     const char* typed)
{
    // The message takes several writes; the lock keeps output of other threads from getting
    // between them.
    flockfile(stderr);
    fprintf(stderr, translate("%s: option '%s%s' is ambiguous; possibilities:"), argv[0], prefix, typed);
    for (int i = 0; i < rows; ++i)
        if (marked[i])
            fprintf(stderr, " '%s%s'", prefix, table[i].name);
    putc('\n', stderr);
    funlockfile(stderr);
}

int option_long_match(int argc, char** argv, const char* option_string, const long_option* table, int* index,
                      int long_only, option_scan_state* d, bool print, const char* prefix)
{
    char* name_end = d->next_char;
    while (*name_end && *name_end != '=')
        ++name_end;
    const size_t name_length = name_end - d->next_char;

    int rows = 0;
    const long_option* found = nullptr;
    int found_index = -1;
    for (const long_option* p = table; p->name; ++p, ++rows) {
        // An exact name wins over abbreviations, whatever its place in the table. The loop still
        // runs to the end, because rows must count the whole table.
        if (!found && strlen(p->name) == name_length && strncmp(p->name, d->next_char, name_length) == 0) {
            found = p;
            found_index = rows;
        }
    }

    if (!found) {
        bool ambiguous = false;
        unsigned char* marked = nullptr;
        bool short_message = false;
        // No exact name, so look for names that begin with the typed text: "ver" fits both
        // "verbose" and "version" and is ambiguous unless the two are synonyms.
        for (int i = 0; i < rows; ++i) {
            const long_option* p = &table[i];
            if (strncmp(p->name, d->next_char, name_length) != 0)
                continue;
            if (!found) {
                found = p;
                found_index = i;
                continue;
            }
            // Entries that agree in argument rule, flag and value are synonyms, so either will do.
            // In long-only mode even these count as ambiguous.
            if (!long_only && p->has_arg == found->has_arg && p->flag == found->flag && p->val == found->val)
                continue;
            ambiguous = true;
            if (!print || short_message)
                continue;
            if (!marked) {
                // The marks serve only the list of possibilities; if memory runs out, the shorter
                // message is printed instead.
                marked = static_cast<unsigned char*>(calloc(rows, 1));
                if (!marked) {
                    short_message = true;
                    continue;
                }
                marked[found_index] = 1;
            }
            marked[i] = 1;
        }
        if (ambiguous) {
            if (print && marked)
                print_ambiguity(argv, table, marked, rows, prefix, d->next_char);
            else if (print)
                fprintf(stderr, translate("%s: option '%s%s' is ambiguous\n"), argv[0], prefix, d->next_char);
            free(marked);
            // Stepping to the terminating NUL makes the next call start with a new element.
            d->next_char += strlen(d->next_char);
            ++d->next_index;
            d->bad_option = 0;
            return '?';
        }
    }

    if (!found) {
        // In long-only mode a single-dash element whose first letter is a known short option is
        // not an error: -1 leaves the state untouched and the caller rescans it as a short
        // cluster.
        if (!long_only || argv[d->next_index][1] == '-' || *d->next_char == '\0' ||
            !strchr(option_string, *d->next_char)) {
            if (print)
                fprintf(stderr, translate("%s: unrecognized option '%s%s'\n"), argv[0], prefix, d->next_char);
            d->next_char = nullptr;
            ++d->next_index;
            d->bad_option = 0;
            return '?';
        }
        return -1;
    }

    // Step past the option before looking for its argument, which may be the element now at
    // next_index.
    ++d->next_index;
    d->next_char = nullptr;
    if (*name_end) {
        if (!found->has_arg) {
            if (print)
                fprintf(stderr, translate("%s: option '%s%s' doesn't allow an argument\n"), argv[0], prefix,
                        found->name);
            d->bad_option = found->val;
            return '?';
        }
        // "--size=10" gives "10", and "--size=" gives an empty string, not null.
        d->argument = name_end + 1;
    } else if (found->has_arg == 1) {
        // An optional argument (2) is not looked for in the next element; the argument then stays
        // null.
        if (d->next_index >= argc) {
            if (print)
                fprintf(stderr, translate("%s: option '%s%s' requires an argument\n"), argv[0], prefix, found->name);
            d->bad_option = found->val;
            return option_string[0] == ':' ? ':' : '?';
        }
        d->argument = argv[d->next_index++];
    }
    // Written on success alone, so after '?' or ':' the caller's index keeps its old value.
    if (index)
        *index = found_index;
    if (found->flag) {
        *found->flag = found->val;
        return 0;
    }
    return found->val;
}

// Finds the next element to scan; returns 0 to go on with a short cluster,
// else the scanner's result.
int next_element(int argc, char** argv, const char* option_string, const long_option* table, int* index, int long_only,
                 option_scan_state* d, bool print, int* result)
{
    // The caller may have set the index back between calls; the block of skipped operands must not
    // reach beyond it.
    if (d->last_nonopt > d->next_index)
        d->last_nonopt = d->next_index;
    if (d->first_nonopt > d->next_index)
        d->first_nonopt = d->next_index;

    if (d->ordering == ORDER_PERMUTE) {
        move_skipped_block(argv, d);
        while (d->next_index < argc && is_operand(argv[d->next_index]))
            ++d->next_index;
        d->last_nonopt = d->next_index;
    }

    // "--" is consumed and everything after it is an operand. For "a -x -- b" argv becomes "-x --
    // a b", and the block then covers "a b" up to argc.
    if (d->next_index != argc && strcmp(argv[d->next_index], "--") == 0) {
        ++d->next_index;
        if (d->first_nonopt != d->last_nonopt && d->last_nonopt != d->next_index)
            option_permute(argv, d);
        else if (d->first_nonopt == d->last_nonopt)
            d->first_nonopt = d->next_index;
        d->last_nonopt = argc;
        d->next_index = argc;
    }

    // At the end, go back to the first skipped operand, so that the caller finds all operands from
    // next_index on.
    if (d->next_index == argc) {
        if (d->first_nonopt != d->last_nonopt)
            d->next_index = d->first_nonopt;
        *result = -1;
        return 1;
    }

    char* element = argv[d->next_index];
    // Permuting has already skipped operands, so this is reached in the other two orderings: one
    // stops here, the other hands the operand out as the argument of option 1.
    if (is_operand(element)) {
        if (d->ordering == ORDER_REQUIRE) {
            *result = -1;
            return 1;
        }
        d->argument = element;
        ++d->next_index;
        *result = 1;
        return 1;
    }

    if (table) {
        if (element[1] == '-') {
            d->next_char = element + 2;
            *result = option_long_match(argc, argv, option_string, table, index, long_only, d, print, "--");
            return 1;
        }
        // "-name" is tried as a long option first, but "-n" goes straight to the short options
        // when n is one of them.
        if (long_only && (element[2] || !strchr(option_string, element[1]))) {
            d->next_char = element + 1;
            int code = option_long_match(argc, argv, option_string, table, index, long_only, d, print, "-");
            if (code != -1) {
                *result = code;
                return 1;
            }
        }
    }
    d->next_char = element + 1;
    return 0;
}

}  // namespace

// A fresh state needs next_index 0 or initialised false, and print_errors set as wanted. Until -1
// comes back, pass the same argv, since its order and the saved pointers belong together.
int option_scan_r(int argc, char** argv, const char* option_string, const long_option* table, int* index, int long_only,
                  option_scan_state* d, int posix)
{
    if (argc < 1)
        return -1;
    d->argument = nullptr;

    // An index of 0 restarts the scan even on a used state; scanning begins at argv[1]. The
    // ordering is chosen here once, and a leading '-' or '+' takes precedence over posix and
    // POSIXLY_CORRECT.
    if (d->next_index == 0 || !d->initialised) {
        if (d->next_index == 0)
            d->next_index = 1;
        d->first_nonopt = d->last_nonopt = d->next_index;
        d->next_char = nullptr;
        if (option_string[0] == '-') {
            d->ordering = ORDER_RETURN_IN_ORDER;
            ++option_string;
        } else if (option_string[0] == '+') {
            d->ordering = ORDER_REQUIRE;
            ++option_string;
        } else if (posix || getenv("POSIXLY_CORRECT")) {
            d->ordering = ORDER_REQUIRE;
        } else {
            d->ordering = ORDER_PERMUTE;
        }
        d->initialised = true;
    } else if (option_string[0] == '-' || option_string[0] == '+') {
        // Later calls get the same option string, so the ordering character must be skipped again.
        ++option_string;
    }
    const bool colon_mode = option_string[0] == ':';
    const bool print = d->print_errors && !colon_mode;

    // After "a" of "-abc" has been returned, next_char still points at "b" and no new element is
    // fetched.
    if (!d->next_char || !*d->next_char) {
        int result;
        if (next_element(argc, argv, option_string, table, index, long_only, d, print, &result))
            return result;
    }

    const char c = *d->next_char++;
    const char* entry = strchr(option_string, c);
    // After the last letter the index already stands on the following element, which is where a
    // separate argument is taken from below.
    if (*d->next_char == '\0')
        ++d->next_index;

    // ':' and ';' are syntax in the option string, so finding them there does not make them
    // options.
    if (!entry || c == ':' || c == ';') {
        if (print)
            fprintf(stderr, translate("%s: invalid option -- '%c'\n"), argv[0], c);
        d->bad_option = c;
        return '?';
    }

    // With "W;" in the option string, "-W name" and "-Wname" are handled like "--name".
    if (entry[0] == 'W' && entry[1] == ';' && table) {
        if (*d->next_char != '\0') {
            d->argument = d->next_char;
        } else if (d->next_index == argc) {
            if (print)
                fprintf(stderr, translate("%s: option requires an argument -- '%c'\n"), argv[0], c);
            d->bad_option = c;
            return colon_mode ? ':' : '?';
        } else {
            // The index is not advanced here, because option_long_match steps past this element
            // itself.
            d->argument = argv[d->next_index];
        }
        d->next_char = d->argument;
        d->argument = nullptr;
        return option_long_match(argc, argv, option_string, table, index, 0, d, print, "-W ");
    }

    if (entry[1] != ':')
        return c;

    // Two colons mean an optional argument, which must be attached: "-n5" gives "5", while "-n 5"
    // gives null and leaves "5" in place.
    if (entry[2] == ':') {
        if (*d->next_char != '\0') {
            d->argument = d->next_char;
            ++d->next_index;
        } else {
            d->argument = nullptr;
        }
        d->next_char = nullptr;
        return c;
    }

    int result = c;
    if (*d->next_char != '\0') {
        d->argument = d->next_char;
        // The attached argument used up the rest of the element, which the step after the last
        // letter did not cover.
        ++d->next_index;
    } else if (d->next_index == argc) {
        if (print)
            fprintf(stderr, translate("%s: option requires an argument -- '%c'\n"), argv[0], c);
        d->bad_option = c;
        result = colon_mode ? ':' : '?';
    } else {
        d->argument = argv[d->next_index++];
    }
    d->next_char = nullptr;
    return result;
}

int option_scan(int argc, char** argv, const char* option_string, const long_option* table, int* index, int long_only,
                int posix)
{
    // Both are read on every call, so a program may change them between calls; optind = 0 restarts
    // the scan.
    process_state.next_index = optind;
    process_state.print_errors = opterr;
    int result = option_scan_r(argc, argv, option_string, table, index, long_only, &process_state, posix);
    optind = process_state.next_index;
    optarg = process_state.argument;
    optopt = process_state.bad_option;
    return result;
}

int option_next_short(int argc, char** argv, const char* option_string)
{
    // The null table turns long options and "W;" off. The final 1 ends the scan at the first
    // operand unless the option string begins with '-'.
    return option_scan(argc, argv, option_string, nullptr, nullptr, 0, 1);
}

int option_next(int argc, char** argv, const char* option_string, const long_option* table, int* index)
{
    return option_scan(argc, argv, option_string, table, index, 0, 0);
}

int option_next_r(int argc, char** argv, const char* option_string, const long_option* table, int* index,
                  option_scan_state* state)
{
    // Works on the caller's state alone and leaves optind, optarg and optopt as they are.
    return option_scan_r(argc, argv, option_string, table, index, 0, state, 0);
}

int option_next_long_only(int argc, char** argv, const char* option_string, const long_option* table, int* index)
{
    // Long-only mode also accepts long names after a single dash.
    return option_scan(argc, argv, option_string, table, index, 1, 0);
}

int option_next_long_only_r(int argc, char** argv, const char* option_string, const long_option* table, int* index,
                            option_scan_state* state)
{
    return option_scan_r(argc, argv, option_string, table, index, 1, state, 0);
}
