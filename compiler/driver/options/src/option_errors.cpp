// Turning decode error bits into diagnostics.
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "comma_items.h"
#include "option_checks.h"
#include "option_spelling_rules.h"
#include "options/decoded_option.h"
#include "options/option_errors.h"
#include "options/option_table.h"
#include "options/spelling_distance.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"

namespace {

// Reports an unknown enumeration value with the valid ones as a note.
void report_bad_enum(location_t location, const option_record& option, const char* option_text, const char* argument,
                     std::uint32_t language_mask)
{
    // The scope object lives until the function returns, so the error and the note that follows
    // belong to one diagnostic group.
    diagnostic_group_scope group;
    const option_enum& descriptor = option_enums[option.enum_index];
    if (descriptor.unknown_argument_message)
        error_at(location, descriptor.unknown_argument_message, argument);
    else
        error_at(location, "unrecognized argument in option %qs", option_text);
    heap_vector<const char*> candidates;
    // The value table ends at an entry whose text is null. Driver-only values are offered only
    // when the language mask includes the driver, so the note never suggests a value that this
    // caller could not use.
    for (const option_enum_value* v = descriptor.values; v->text; ++v)
        if (!(v->flags & OPTION_ENUM_DRIVER_ONLY) || (language_mask & OPTF_DRIVER))
            candidates.push(v->text);
    char* list = nullptr;
    const char* hint = candidates_list_and_hint(argument, &list, &candidates);
    if (hint)
        inform(location, "valid arguments to %qs are: %s; did you mean %qs?", option.text, list, hint);
    else
        inform(location, "valid arguments to %qs are: %s", option.text, list);
    // The joined list belongs to this function, and it can go only after both forms of the note
    // have printed it.
    std::free(list);
    heap_vector_release(candidates);
}

// Makes a separate string of one comma item, which has no terminator of its own inside the full
// argument. The extra byte is there for the terminator, and the caller frees the result.
char* copy_text(const char* text, std::size_t length)
{
    return static_cast<char*>(memdup_or_exit(text, length, length + 1));
}

// Re-checks a set argument to name its first problem; true when reported.
bool report_bad_enum_set(location_t location, const option_record& option, const char* option_text,
                         const char* argument, std::uint32_t language_mask)
{
    const option_enum& descriptor = option_enums[option.enum_index];
    // Maps an item to its group number, held in the flag bits from option_enum_group_shift upward,
    // or to -1 when the item is unknown. An empty item, as in "a,,b", counts as unknown without a
    // lookup.
    auto group_of = [&](const char* item, std::size_t length) {
        std::int64_t value = 0;
        int found = length == 0 ? -1 : lookup_enum_value(descriptor.values, item, length, &value, language_mask);
        return found < 0 ? -1 : static_cast<int>(descriptor.values[found].flags >> option_enum_group_shift);
    };
    // One bit per group already seen: an item of group 2 sets 0x4, and a second item of group 2
    // then finds that bit set.
    std::uint32_t used_groups = 0;
    bool reported = false;
    for_each_comma_item(argument, [&](const char* item, std::size_t length) {
        int group = group_of(item, length);
        if (group < 0) {
            // Only the offending item is passed on, so the message and the spelling hint concern
            // that item and not the whole comma list.
            char* text = copy_text(item, length);
            report_bad_enum(location, option, option_text, text, language_mask);
            std::free(text);
            reported = true;
            // Returning false ends the walk, so one argument yields at most one error however many
            // bad items it holds.
            return false;
        }
        // Groups exclude each other's members only when variable_value is 1; for other options
        // repeated groups are accepted.
        if (option.variable_value == 1 && (used_groups & (1u << group))) {
            // The scan restarts with only this group marked to find the earlier item.
            char* earlier = nullptr;
            // The group's bit is set, so some item before the current one belongs to it. This scan
            // therefore always stops at that item or an earlier one, and the pointer is non-null
            // when compared below.
            for_each_comma_item(argument, [&](const char* scan, std::size_t scan_length) {
                if (group_of(scan, scan_length) != group)
                    return true;
                earlier = copy_text(scan, scan_length);
                return false;
            });
            char* later = copy_text(item, length);
            error_at(location, "invalid argument in option %qs", option_text);
            // Equal texts mean a plain repetition; different texts mean two values of one group
            // that cannot be combined.
            if (std::strcmp(earlier, later) == 0)
                inform(location, "%qs specified multiple times in the same option", earlier);
            else
                inform(location, "%qs is mutually exclusive with %qs and cannot be specified together", earlier, later);
            std::free(earlier);
            std::free(later);
            reported = true;
            return false;
        }
        used_groups |= 1u << group;
        return true;
    });
    return reported;
}

}  // namespace

// Tests the error bits in a fixed order and reports just the first that matches, so a disabled
// option is never also blamed for its argument. The disabled branch does not touch the option
// record; the later ones dereference it. The result is false when no known bit is set, or when the
// set re-check finds nothing to report.
bool report_option_error(location_t location, const option_record* option, const char* option_text,
                         const char* argument, std::uint32_t errors, std::uint32_t language_mask)
{
    if (errors & ERR_DISABLED) {
        error_at(location, "command-line option %qs is not supported by this configuration", option_text);
        return true;
    }
    if (errors & ERR_MISSING_ARGUMENT) {
        if (option->missing_argument_message)
            error_at(location, option->missing_argument_message, option_text);
        else
            error_at(location, "missing argument to %qs", option_text);
        return true;
    }
    if (errors & ERR_BAD_INTEGER) {
        // Byte-size options accept a unit after the number, so their message has to mention it.
        if (option->attributes & OPTA_BYTE_SIZE)
            error_at(location, "argument to %qs should be a non-negative integer optionally followed by a size unit",
                     option->text);
        else
            error_at(location, "argument to %qs should be a non-negative integer", option->text);
        return true;
    }
    if (errors & ERR_OUT_OF_RANGE) {
        error_at(location, "argument to %qs is not between %d and %d", option->text, option->minimum, option->maximum);
        return true;
    }
    if (errors & ERR_BAD_ENUM_SET)
        return report_bad_enum_set(location, *option, option_text, argument, language_mask);
    if (errors & ERR_BAD_ENUM) {
        report_bad_enum(location, *option, option_text, argument, language_mask);
        return true;
    }
    return false;
}

// Adds the spellings under which an option may be looked up by a misspelling search. Each is
// stored without its first dash, and each is a newly built string that nothing here frees. The
// text must hold at least its leading dash, because it is read from the second character on.
void add_misspelling_candidates(heap_vector<char*>* candidates, const option_record* option, const char* text)
{
    OPTION_CHECK(candidates != nullptr && option != nullptr && text != nullptr, "add_misspelling_candidates");
    if (option_is_rewrite_prefix(*option))
        return;
    candidates->push(concat_strings(text + 1, nullptr));
    bool accepts_negative = !(option->attributes & OPTA_REJECT_NEGATIVE);
    for (std::size_t r = 0; r < option_spelling_rule_count; ++r) {
        const spelling_rule& rule = option_spelling_rules[r];
        std::size_t replacement_length = std::strlen(rule.replacement);
        // Rules for negative forms are skipped for options that reject negation. The others apply
        // when the option starts with the rule's replacement, which is then swapped for the
        // prefix: a rule with prefix "-Wno-" and replacement "-W" would turn "-Wfoo" into
        // "Wno-foo".
        if ((rule.negative && !accepts_negative) || std::strncmp(text, rule.replacement, replacement_length) != 0)
            continue;
        candidates->push(concat_strings(rule.prefix + 1, text + replacement_length, nullptr));
    }
    // Covers the form with a space as well: "--param=x=1" also yields "-param x=1". The 8 is the
    // length of "--param=".
    if (std::strncmp(text, "--param=", 8) == 0)
        candidates->push(concat_strings("-param ", text + 8, nullptr));
}

const char* candidates_list_and_hint(const char* argument, char** list_out, const heap_vector<const char*>* candidates)
{
    // Counts one separator per candidate, which is one more than needed. For "on" and "off" that
    // gives 3 + 4 = 7, plus 1 for the terminator, while "on off" fills 7 bytes. With no candidates
    // the list is an empty string.
    std::size_t length = 0;
    for (const char* candidate : *candidates)
        length += std::strlen(candidate) + 1;
    char* list = static_cast<char*>(malloc_or_exit(length + 1));
    char* end = list;
    for (const char* candidate : *candidates) {
        // A space goes in front of each candidate but the first, so the list has no trailing
        // separator.
        if (end != list)
            *end++ = ' ';
        std::size_t n = std::strlen(candidate);
        std::memcpy(end, candidate, n);
        end += n;
    }
    *end = '\0';
    *list_out = list;
    return find_closest_string(argument, candidates);
}
