// Decoding of command-line elements into decoded_option records. Decoding
// never reports: every problem becomes an error bit of the record.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "comma_items.h"
#include "option_checks.h"
#include "option_spelling_rules.h"
#include "options/decoded_option.h"
#include "options/option_lookup.h"
#include "options/option_pruning.h"
#include "options/option_table.h"
#include "support/alloc_or_exit.h"
#include "support/obstack.h"

namespace {

// Turns command-line words into decoded records holding an option index, argument, value, error
// bits and canonical text. The outer function copies the vector, sorts out input files and a few
// special spellings, and calls the single-option decoder, which returns how many elements it used
// so that the loop can advance. That decoder looks the text up, tries spelling rules if the lookup
// fails, collects arguments, follows an alias, checks the argument and builds the canonical form.
// Lower-cased and joined strings live on the shared option text obstack.
bool starts_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The rewritten element of a rule, or null when the rule does not apply.
const char* apply_rule(const spelling_rule& rule, const char* const* elements)
{
    if (!starts_with(elements[0], rule.prefix))
        return nullptr;
    const char* rest = elements[0] + std::strlen(rule.prefix);
    // A two-part rule needs both elements to match and takes the remainder from the second, which
    // is why the decoder counts one extra element for it.
    if (rule.second != nullptr) {
        if (elements[1] == nullptr || !starts_with(elements[1], rule.second))
            return nullptr;
        rest = elements[1] + std::strlen(rule.second);
    }
    if (rule.needs_character && *rest == '\0')
        return nullptr;
    return option_concat(rule.replacement, rest, nullptr);
}

// OPTA_NO_DRIVER_ARGUMENT withdraws the separate argument when the mask includes the driver, so
// the same option can use up a different number of elements there.
bool takes_separate(const option_record& row, std::uint32_t language_mask)
{
    if (!(row.flags & OPTF_SEPARATE))
        return false;
    return !((row.attributes & OPTA_NO_DRIVER_ARGUMENT) && (language_mask & OPTF_DRIVER));
}

const char* lower_case_copy(const char* text)
{
    obstack* stack = option_text_obstack();
    for (const char* c = text; *c; ++c)
        obstack_append_byte(stack, static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    obstack_append_byte(stack, '\0');
    return static_cast<const char*>(obstack_close_object(stack));
}

const char* join_elements(const char* const* elements, std::size_t count)
{
    obstack* stack = option_text_obstack();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            obstack_append_byte(stack, ' ');
        // An empty element is written as a pair of quotes so that it stays visible in the joined
        // text.
        if (elements[i][0] == '\0')
            obstack_append(stack, "\"\"", 2);
        else
            obstack_append(stack, elements[i], std::strlen(elements[i]));
    }
    obstack_append_byte(stack, '\0');
    return static_cast<const char*>(obstack_close_object(stack));
}

void fill_unknown(decoded_option* out, const char* const* elements, std::int64_t value, std::uint32_t errors)
{
    out->option_index = option_index_unknown;
    out->warning_message = nullptr;
    out->argument = elements[0];
    out->original_text = join_elements(elements, 1);
    out->canonical[0] = elements[0];
    out->canonical[1] = out->canonical[2] = out->canonical[3] = nullptr;
    out->canonical_count = 1;
    out->value = value;
    out->mask = 0;
    out->errors = errors;
}

// Splits an enumerated set at commas; false when an item is empty, unknown or
// (for group sets) repeats a group.
bool decode_enum_set(const option_record& row, const char* argument, std::uint32_t language_mask, std::int64_t* value,
                     std::int64_t* mask)
{
    const option_enum& descriptor = option_enums[row.enum_index];
    std::int64_t combined = 0;
    std::uint32_t used_groups = 0;
    bool valid = for_each_comma_item(argument, [&](const char* item, std::size_t length) {
        std::int64_t item_value = 0;
        // An empty item is refused before the lookup, because a length of 0 is what the
        // single-value path passes for a whole argument. Real items need their length, as they end
        // at a comma and not at a terminator.
        int found = length == 0 ? -1 : lookup_enum_value(descriptor.values, item, length, &item_value, language_mask);
        if (found < 0)
            return false;
        // In a group set the items of one group exclude each other, and the mask covers the whole
        // group: with values 1 and 2 in a group, choosing 2 gives value 2 and mask 3. Otherwise
        // the mask holds just the chosen bits.
        if (row.variable_value == 1) {
            std::uint32_t group = descriptor.values[found].flags >> option_enum_group_shift;
            if (used_groups & (1u << group))
                return false;
            used_groups |= 1u << group;
            for (const option_enum_value* v = descriptor.values; v->text; ++v)
                if ((v->flags >> option_enum_group_shift) == group)
                    *mask |= v->value;
        } else {
            *mask |= item_value;
        }
        combined |= item_value;
        return true;
    });
    if (!valid)
        return false;
    // A negated option arrives with value 0 and keeps it; the mask alone then tells which bits are
    // meant.
    if (*value == 1)
        *value = combined;
    return true;
}

}  // namespace

// Sharing the target bit is not enough for a target option that also names languages or the
// driver: a row for target and C fails against a mask of target and Fortran, though the first test
// passes. The index must be a real table index.
bool option_valid_for_mask(std::size_t option_index, std::uint32_t language_mask)
{
    const option_record& row = option_table[option_index];
    if (!(row.flags & language_mask))
        return false;
    std::uint32_t selective = row.flags & (OPTF_LANGUAGE_MASK | OPTF_DRIVER);
    if ((row.flags & OPTF_TARGET) && selective != 0)
        return (selective & language_mask) != 0;
    return true;
}

void make_input_file_option(const char* text, decoded_option* out)
{
    out->option_index = option_index_input_file;
    out->warning_message = nullptr;
    out->argument = text;
    out->original_text = text;
    out->canonical[0] = text;
    out->canonical[1] = out->canonical[2] = out->canonical[3] = nullptr;
    out->canonical_count = 1;
    out->value = 1;
    out->mask = 0;
    out->errors = 0;
}

// Needs a null-terminated element list whose first entry starts with a dash, and returns the
// number of elements used, at least 1. Problems are gathered as error bits while decoding goes on,
// except that unknown names and refused negative forms end early as unknown options.
std::size_t decode_cmdline_option(const char* const* elements, std::uint32_t language_mask, decoded_option* out)
{
    const char* text = elements[0];
    std::size_t index = lookup_option_index(text + 1, language_mask);
    std::int64_t value = 1;
    std::size_t rule_extra = 0;
    const char* option_element = text;  // the element the option's own text was matched in
    bool negative = false;
    // Rules are tried only after the exact lookup failed, in table order, and a rewrite counts
    // only if the new text names a known option. A rule mapping -fno- to -f would turn -fno-x into
    // -fx with value 0.
    for (std::size_t r = 0; r < option_spelling_rule_count; ++r) {
        const spelling_rule& rule = option_spelling_rules[r];
        if (index != option_index_unknown)
            break;
        const char* rewritten = apply_rule(rule, elements);
        if (rewritten == nullptr)
            continue;
        index = lookup_option_index(rewritten + 1, language_mask);
        if (index == option_index_unknown)
            continue;
        value = rule.negative ? 0 : 1;
        negative = rule.negative;
        rule_extra = rule.second != nullptr ? 1 : 0;
        option_element = rewritten;
    }
    if (index == option_index_unknown) {
        fill_unknown(out, elements, 1, 0);
        return 1;
    }
    const option_record* row = &option_table[index];
    if (negative && (row->attributes & OPTA_REJECT_NEGATIVE)) {
        fill_unknown(out, elements, 0, ERR_NEGATIVE_FORM);
        return 1;
    }

    std::uint32_t errors = 0;
    if (row->variable_kind == VAR_SIZE)
        value = 0;
    std::size_t consumed = rule_extra + 1;
    if (row->attributes & OPTA_DISABLED)
        errors |= ERR_DISABLED;
    const char* warning = row->warning_message;

    const char* argument = nullptr;
    bool separate_taken = false;
    bool separate = takes_separate(*row, language_mask);
    if (row->flags & OPTF_JOINED) {
        // The 1 is for the dash, which text_length leaves out: for -O2 the length is 1 and the
        // argument starts at offset 2. After a rule the offset fits the rewritten element, not the
        // typed one.
        argument = option_element + row->text_length + 1;
        if (*argument == '\0' && !(row->attributes & OPTA_MISSING_OK)) {
            if (separate && elements[consumed] != nullptr) {
                argument = elements[consumed];
                ++consumed;
                separate_taken = true;
            } else {
                argument = nullptr;
                errors |= ERR_MISSING_ARGUMENT;
            }
        }
    } else if (separate) {
        // The attribute field holds the count less one, so a stored 1 means two elements. The
        // first becomes the argument; the others are counted in consumed and show up in the joined
        // original text.
        std::size_t wanted = ((row->attributes & OPTA_SEPARATE_COUNT_MASK) >> 1) + 1;
        for (std::size_t i = 0; i < wanted; ++i) {
            // Stopping at the null keeps consumed from running past the end of the vector.
            if (elements[consumed] == nullptr) {
                errors |= ERR_MISSING_ARGUMENT;
                break;
            }
            if (i == 0)
                argument = elements[consumed];
            ++consumed;
            separate_taken = true;
        }
    }

    // With OPTA_SEPARATE_ALIAS the row acts as an alias only when a separate argument was taken;
    // otherwise the option stands for itself.
    if (row->alias_of != option_count && (!(row->attributes & OPTA_SEPARATE_ALIAS) || separate_taken)) {
        std::size_t target = row->alias_of;
        if (target == option_index_ignored || target == option_index_removed) {
            index = target;
            argument = nullptr;
        } else {
            // Aliases are followed for a single step, so a target must not be an alias itself.
            OPTION_CHECK(option_table[target].alias_of == option_count, "decode_cmdline_option");
            OPTION_CHECK(!(row->alias_argument && separate_taken), "decode_cmdline_option");
            OPTION_CHECK(!row->negative_alias_argument || row->alias_argument, "decode_cmdline_option");
            // The on and off forms become two arguments of the target and value returns to 1: with
            // the arguments always and never, a negated alias yields never.
            if (row->negative_alias_argument != nullptr) {
                argument = value != 0 ? row->alias_argument : row->negative_alias_argument;
                value = 1;
            } else if (row->alias_argument != nullptr) {
                argument = row->alias_argument;
            }
            if (row->attributes & OPTA_NEGATIVE_ALIAS)
                value = value == 0;
            index = target;
            row = &option_table[index];
            // The target's row decides again whether an argument is required, since the alias may
            // have taken none.
            bool target_takes_argument = (row->flags & OPTF_JOINED) || takes_separate(*row, language_mask);
            if (!(errors & ERR_MISSING_ARGUMENT) && target_takes_argument && argument == nullptr) {
                if (row->attributes & OPTA_MISSING_OK)
                    argument = "";
                else
                    errors |= ERR_MISSING_ARGUMENT;
            }
            if (row->warning_message)
                warning = row->warning_message;
            if (row->attributes & OPTA_DISABLED)
                errors |= ERR_DISABLED;
        }
    }

    std::int64_t mask = 0;
    if (index < option_count) {
        if (!option_valid_for_mask(index, language_mask)) {
            errors |= ERR_WRONG_LANGUAGE;
        } else if (std::strcmp(row->text, "-Werror=") == 0 && std::strchr(option_element, ',') == nullptr) {
            // The warning named after "-Werror=" (also when spelt -Wno-error=).
            const char* name = option_concat("W", option_element + 8, nullptr);
            // The name starts after the eight characters of -Werror=, so -Werror=unused looks up
            // Wunused. An unknown name sets no error bit here.
            std::size_t warning_index = lookup_option_index(name, language_mask);
            if (warning_index < option_count && !option_valid_for_mask(warning_index, language_mask))
                errors |= ERR_WRONG_LANGUAGE;
        }
        if (argument != nullptr && (row->attributes & OPTA_TO_LOWER))
            argument = lower_case_copy(argument);
        if (argument != nullptr && (row->attributes & (OPTA_UNSIGNED_INTEGER | OPTA_WIDE_INTEGER))) {
            int error = 0;
            value = *argument == '\0' ? 0 : parse_integer_argument(argument, &error, row->attributes & OPTA_BYTE_SIZE);
            if (error != 0)
                errors |= ERR_BAD_INTEGER;
            // A maximum of -1 means no range. Text that fails to parse gives -1, so with a range
            // of 0 to 10 it collects the out-of-range bit as well as the bad-integer one.
            if (row->maximum != -1 && (value < row->minimum || value > row->maximum))
                errors |= ERR_OUT_OF_RANGE;
        }
        if (argument != nullptr && row->variable_kind == VAR_ENUM) {
            const option_enum& descriptor = option_enums[row->enum_index];
            if (row->variable_value == 0) {
                std::int64_t found = 0;
                if (lookup_enum_value(descriptor.values, argument, 0, &found, language_mask) >= 0) {
                    value = found;
                    // The argument is replaced by the spelling found for its value, so synonyms
                    // lead to the same canonical option.
                    const char* canonical = nullptr;
                    if (enum_value_to_text(descriptor.values, &canonical, static_cast<int>(found), language_mask))
                        argument = canonical;
                } else {
                    errors |= ERR_BAD_ENUM;
                }
            } else if (!decode_enum_set(*row, argument, language_mask, &value, &mask)) {
                errors |= ERR_BAD_ENUM_SET;
            }
        }
    }

    out->option_index = index;
    out->warning_message = warning;
    out->argument = argument;
    out->value = value;
    out->mask = mask;
    out->errors = errors;
    if (index < option_count) {
        generate_canonical_option(index, argument, value, out);
    } else {
        out->canonical[0] = out->canonical[1] = out->canonical[2] = out->canonical[3] = nullptr;
        out->canonical_count = 0;
    }
    // Built from the typed elements, so it keeps the user's spelling even when index now names an
    // alias target.
    out->original_text = join_elements(elements, consumed);
    return consumed;
}

void decode_cmdline_options(std::size_t count, const char* const* elements, std::uint32_t language_mask,
                            decoded_option** out_array, std::size_t* out_count)
{
    // A private copy of the vector: "--param" rewrites the element after it.
    auto** vector = static_cast<const char**>(malloc_or_exit((count + 1) * sizeof(const char*)));
    for (std::size_t i = 0; i < count; ++i)
        vector[i] = elements[i];
    vector[count] = nullptr;

    // An ordinary element yields at most one record, so the element count is enough; the minimum
    // of 1 avoids a zero-sized request.
    std::size_t capacity = count == 0 ? 1 : count;
    auto* records = static_cast<decoded_option*>(malloc_or_exit(capacity * sizeof(decoded_option)));
    std::size_t used = 0;
    if (count > 0) {
        make_input_file_option(vector[0], &records[0]);
        records[0].option_index = option_index_program_name;
        used = 1;
    }
    static const char* plain_output[] = {
        "-fno-diagnostics-show-caret", "-fno-diagnostics-show-line-numbers",        "-fdiagnostics-color=never",
        "-fdiagnostics-urls=never",    "-fdiagnostics-path-format=separate-events", nullptr};
    for (std::size_t i = 1; i < count;) {
        const char* element = vector[i];
        if (element[0] != '-' || element[1] == '\0') {
            make_input_file_option(element, &records[used++]);
            ++i;
            continue;
        }
        // Joins the pair and moves on to the rewritten element, so --param followed by x=1 is
        // decoded in the next round as --param=x=1. A trailing --param has nothing to join and
        // takes the normal path.
        if (std::strcmp(element, "--param") == 0 && vector[i + 1] != nullptr) {
            vector[i + 1] = option_concat("--param=", vector[i + 1], nullptr);
            ++i;
            continue;
        }
        if (std::strcmp(element, "-fdiagnostics-plain-output") == 0) {
            // One element becomes five records and its own slot is already counted, so four more
            // are enough. The array may move, so it is resized before the address of a slot is
            // taken.
            capacity += 4;
            records = static_cast<decoded_option*>(realloc_or_exit(records, capacity * sizeof(decoded_option)));
            for (std::size_t k = 0; plain_output[k]; ++k) {
                const char* single[] = {plain_output[k], nullptr};
                decode_cmdline_option(single, language_mask, &records[used++]);
            }
            ++i;
            continue;
        }
        i += decode_cmdline_option(&vector[i], language_mask, &records[used++]);
    }
    std::free(vector);
    // Pruning gets the addresses of both array and count, so the results must be read after it and
    // not before.
    prune_options(&records, &used);
    *out_array = records;
    *out_count = used;
}
