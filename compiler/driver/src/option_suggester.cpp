// The lazily built list of option spellings behind "did you mean" hints and
// --completion=.
#include "driver/option_suggester.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "driver/target_hooks.h"
#include "options/common_options.h"
#include "options/option_errors.h"
#include "options/option_table.h"
#include "options/spelling_distance.h"
#include "support/concat.h"

// Turns the option table into a flat list of heap-allocated spellings, which serves both the
// search for the closest match to a mistyped option and the expansion of a typed prefix. Both
// queries build the list when they find none and reuse it afterwards; a second build is an
// internal error. The list owns its texts, so the destructor frees each one before it drops the
// vector that holds the pointers.
option_suggester::~option_suggester()
{
    if (spellings_ == nullptr)
        return;
    for (char* text : *spellings_)
        std::free(text);
    spellings_->release();
    delete spellings_;
}

namespace {

void add_spellings(heap_vector<char*>* list, const option_record* option, const std::string& text)
{
    add_misspelling_candidates(list, option, text.c_str());
}

void add_sanitizer_spellings(heap_vector<char*>* list, const option_record& option)
{
    add_spellings(list, &option, option.text);
    bool from_all = std::strcmp(option.text, "-fsanitize=") == 0;
    bool reached_all = false;
    for (const sanitizer_entry& sanitizer : sanitizer_table) {
        // Only "-fsanitize=" switches over at the entry whose mask has all bits set; from there to
        // the end of the table just the "-fno-sanitize=" form is offered. For
        // "-fsanitize-recover=" reached_all stays false, so each sanitizer gets the plain joined
        // form.
        if (from_all && sanitizer.mask == 0xffffffffu)
            reached_all = true;
        if (!reached_all) {
            add_spellings(list, &option, std::string(option.text) + sanitizer.name);
            continue;
        }
        // The change is made on a copy because option refers to the shared table entry, whose
        // attributes must stay as they are.
        option_record positive_only = option;
        positive_only.attributes |= OPTA_REJECT_NEGATIVE;
        add_spellings(list, &positive_only, std::string("-fno-sanitize=") + sanitizer.name);
    }
}

}  // namespace

void option_suggester::build_option_suggestions(const char* prefix)
{
    if (spellings_ != nullptr)
        internal_error("option suggestions built twice");
    spellings_ = new heap_vector<char*>();
    for (std::size_t i = 0; i < option_count; ++i) {
        const option_record& option = option_table[i];
        if (std::strcmp(option.text, "-fsanitize=") == 0 || std::strcmp(option.text, "-fsanitize-recover=") == 0) {
            add_sanitizer_spellings(spellings_, option);
            continue;
        }
        if ((option.flags & OPTF_TARGET) != 0) {
            heap_vector<const char*> values = target_hooks.get_valid_option_values(static_cast<int>(i), prefix);
            for (const char* value : values)
                add_spellings(spellings_, &option, std::string(option.text) + value);
            // Has to be read before release(). A target option for which the hook lists no values
            // falls through and is offered like an ordinary one.
            bool listed = !values.is_empty();
            values.release();
            if (listed)
                continue;
        }
        if (option.variable_kind == VAR_ENUM) {
            const option_enum& enumeration = option_enums[option.enum_index];
            for (const option_enum_value* value = enumeration.values; value->text != nullptr; ++value)
                add_spellings(spellings_, &option, std::string(option.text) + value->text);
        }
        add_spellings(spellings_, &option, option.text);
    }
}

const char* option_suggester::suggest_option(const char* name)
{
    if (spellings_ == nullptr)
        build_option_suggestions(nullptr);
    heap_vector<const char*> candidates;
    candidates.reserve_exact(spellings_->length());
    for (char* text : *spellings_)
        candidates.push(text);
    const char* best = find_closest_string(name, &candidates);
    // Frees only the array of borrowed pointers; the texts still belong to spellings_.
    candidates.release();
    return best;
}

void option_suggester::get_completions(const char* prefix, heap_vector<char*>* results)
{
    if (prefix == nullptr || prefix[0] == '\0')
        return;
    // Spellings are matched without their first dash, which is put back on each result. A lone "-"
    // leaves an empty prefix of length 0, which matches the whole list.
    if (prefix[0] == '-')
        ++prefix;
    if (spellings_ == nullptr)
        build_option_suggestions(prefix);
    std::size_t length = std::strlen(prefix);
    // Each result is a new string that the caller must free, as print_completions does.
    for (char* text : *spellings_)
        if (std::strlen(text) >= length && std::strncmp(text, prefix, length) == 0)
            results->push(concat_strings("-", text, nullptr));
}

void option_suggester::print_completions(const char* prefix)
{
    heap_vector<char*> results;
    get_completions(prefix, &results);
    for (char* text : results) {
        std::puts(text);
        std::free(text);
    }
    results.release();
}
