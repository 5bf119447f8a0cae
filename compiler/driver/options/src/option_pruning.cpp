// Pruning of cancelled options and canonical spellings.
#include <cstdlib>
#include <cstring>

#include "option_checks.h"
#include "options/decoded_option.h"
#include "options/option_pruning.h"
#include "options/option_table.h"
#include "support/alloc_or_exit.h"
#include "support/obstack.h"

namespace {

// A wrong-language error alone does not count, so such a record still takes part in cancellation.
bool has_reportable_error(const decoded_option& record) { return (record.errors & ~ERR_WRONG_LANGUAGE) != 0; }

// A record that takes part in cancellation: known, with a negative form, and
// not a joined option unless it rejects negative forms and cancels itself.
bool cancellable(const decoded_option& record)
{
    // The range test must come before the table read, because an index at or above option_count
    // has no row.
    if (has_reportable_error(record) || record.option_index >= option_count)
        return false;
    const option_record& row = option_table[record.option_index];
    if (row.negative_index < 0)
        return false;
    if (!(row.flags & OPTF_JOINED))
        return true;
    // A negative_index naming the row itself means that a later use of the same joined option
    // replaces an earlier one, whatever their arguments.
    return (row.attributes & OPTA_REJECT_NEGATIVE) && row.negative_index == static_cast<int>(record.option_index);
}

// True when the walk along the cycle from the later option reaches the earlier one.
bool cancels(std::size_t later, std::size_t earlier)
{
    // The negative_index links must lead back to the starting row, or this loop would not end. The
    // first comparison runs before any step, so an option also cancels an earlier copy of itself.
    std::size_t next = later;
    do {
        if (next == earlier)
            return true;
        next = static_cast<std::size_t>(option_table[next].negative_index);
    } while (next != later);
    return false;
}

bool is_option(const decoded_option& record, const char* text)
{
    return record.option_index < option_count && std::strcmp(option_table[record.option_index].text, text) == 0;
}

}  // namespace

// Takes over the array in *records: it is freed and replaced by a new one, so pointers into the
// old array must not be used afterwards. Each cancellable record is compared with the ones after
// it, so the last of a conflicting set survives and the order of the kept records does not change.
void prune_options(decoded_option** records, std::size_t* count)
{
    decoded_option* old = *records;
    std::size_t old_count = *count;
    // The extra element keeps the request above zero bytes when the list is empty.
    auto* kept = static_cast<decoded_option*>(malloc_or_exit((old_count + 1) * sizeof(decoded_option)));
    std::size_t used = 0;
    // These point into the old array and are overwritten at each occurrence, so the last one wins.
    // The old array can be freed only after they have been copied.
    const decoded_option* complain_wrong_lang = nullptr;
    const decoded_option* diagnostics_color = nullptr;
    for (std::size_t i = 0; i < old_count; ++i) {
        const decoded_option& record = old[i];
        // Records with errors or special indexes are kept unchanged, so read_cmdline_option can
        // still report them.
        if (has_reportable_error(record) || record.option_index >= option_index_unknown) {
            kept[used++] = record;
            continue;
        }
        OPTION_CHECK(record.option_index < option_count, "prune_options");
        if (is_option(record, "-Wcomplain-wrong-lang")) {
            complain_wrong_lang = &record;
            continue;
        }
        if (is_option(record, "-fdiagnostics-color=")) {
            diagnostics_color = &record;
            continue;
        }
        if (!cancellable(record)) {
            kept[used++] = record;
            continue;
        }
        bool cancelled = false;
        for (std::size_t j = i + 1; j < old_count && !cancelled; ++j)
            cancelled = cancellable(old[j]) && cancels(old[j].option_index, record.option_index);
        if (!cancelled)
            kept[used++] = record;
    }
    std::size_t moved = (complain_wrong_lang != nullptr) + (diagnostics_color != nullptr);
    if (moved != 0 && used > 0) {
        // Opens a gap right after the first kept record. With three kept records and both options
        // present, elements 1 and 2 move to 3 and 4, and used becomes 5. The ranges can overlap,
        // hence memmove. The array is large enough, since the moved records were skipped in the
        // loop above.
        std::memmove(&kept[1 + moved], &kept[1], (used - 1) * sizeof(decoded_option));
        std::size_t at = 1;
        if (complain_wrong_lang)
            kept[at++] = *complain_wrong_lang;
        if (diagnostics_color)
            kept[at++] = *diagnostics_color;
        used += moved;
    }
    std::free(old);
    *records = static_cast<decoded_option*>(realloc_or_exit(kept, (used ? used : 1) * sizeof(decoded_option)));
    *count = used;
}

void generate_canonical_option(std::size_t option_index, const char* argument, std::int64_t value,
                               decoded_option* decoded)
{
    const option_record& row = option_table[option_index];
    const char* spelling = row.text;
    char letter = row.text[1];
    // Only these four letters form their negative by putting "no-" after the letter.
    bool has_negative_spelling = letter == 'W' || letter == 'f' || letter == 'g' || letter == 'm';
    if (value == 0 && !(row.attributes & OPTA_REJECT_NEGATIVE) && has_negative_spelling) {
        obstack* stack = option_text_obstack();
        char head[] = {'-', letter, 'n', 'o', '-'};
        obstack_append(stack, head, sizeof head);
        // text_length leaves out the leading dash, so text_length - 1 characters follow the
        // letter. For "-Wall" it is 4, and the last 3 characters, "all", complete "-Wno-all".
        obstack_append_terminated(stack, row.text + 2, row.text_length - 1);
        spelling = static_cast<const char*>(obstack_close_object(stack));
    }
    decoded->canonical[2] = decoded->canonical[3] = nullptr;
    if (argument == nullptr) {
        decoded->canonical[0] = spelling;
        decoded->canonical[1] = nullptr;
        decoded->canonical_count = 1;
        return;
    }
    // The argument stays a separate element and only its pointer is stored, so the caller's text
    // must outlive the record. A separate alias is written joined instead.
    if ((row.flags & OPTF_SEPARATE) && !(row.attributes & OPTA_SEPARATE_ALIAS)) {
        decoded->canonical[0] = spelling;
        decoded->canonical[1] = argument;
        decoded->canonical_count = 2;
        return;
    }
    OPTION_CHECK(row.flags & OPTF_JOINED, "generate_canonical_option");
    decoded->canonical[0] = option_concat(spelling, argument, nullptr);
    decoded->canonical[1] = nullptr;
    decoded->canonical_count = 1;
}

void generate_option(std::size_t option_index, const char* argument, std::int64_t value, std::uint32_t language_mask,
                     decoded_option* decoded)
{
    decoded->option_index = option_index;
    decoded->warning_message = nullptr;
    decoded->argument = argument;
    decoded->value = value;
    decoded->mask = 0;
    // A language mismatch is only recorded here; the record is still filled in completely.
    decoded->errors = option_valid_for_mask(option_index, language_mask) ? 0u : std::uint32_t{ERR_WRONG_LANGUAGE};
    generate_canonical_option(option_index, argument, value, decoded);
    if (decoded->canonical_count == 1) {
        decoded->original_text = decoded->canonical[0];
        return;
    }
    OPTION_CHECK(decoded->canonical_count == 2, "generate_option");
    // Two elements are joined with a space for messages, while canonical keeps them apart.
    decoded->original_text = option_concat(decoded->canonical[0], " ", decoded->canonical[1], nullptr);
}
