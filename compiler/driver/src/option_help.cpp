// Help sections printed from the option table.
#include "driver/option_help.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/localization.h"
#include "driver/target_hooks.h"
#include "options/option_storage.h"
#include "options/option_table.h"
#include "options/option_values.h"

namespace {

// Turns the words of a help argument into masks of option flags and prints the matching options
// under a fitting heading. handle_help_argument() builds the masks, print_specific_help() picks
// the heading, and print_filtered_option_help() walks the option table, wraps each description to
// the terminal width and finishes with the lists of valid arguments. A progress record for each
// option values record is shared by these calls, so an option shown in one section is not repeated
// in a later one.
constexpr std::size_t built_text_limit = 255;
// The least width of the left column; a longer option text widens it for its own description only.
constexpr int option_column_width = 27;

// What has been printed for one option values record.
struct help_progress {
    std::vector<bool> option_printed = std::vector<bool>(option_count, false);
    // The size also bounds the final walk over option_enums, and every enum_index used must lie
    // below it.
    std::vector<int> enum_state = std::vector<int>(59, 0);  // 0, 1 listed, 2 printed
    // Zero means that the terminal width has not been asked for yet.
    int columns = 0;
};

// The records live until the program ends and are keyed by the address of the values. References
// into a std::map stay valid when others are added, so callers may hold on to the result.
help_progress& progress_for(const option_values* values)
{
    static std::map<const option_values*, help_progress> records;
    return records[values];
}

struct help_class {
    const char* name;
    std::uint32_t flag;
};

// No two names share a first letter, so one letter is enough to pick a class. Were a name added
// that breaks this, the first match in the table would win.
const help_class help_classes[] = {
    {"optimizers", OPTF_OPTIMIZATION},   {"target", OPTF_TARGET}, {"warnings", OPTF_WARNING},
    {"undocumented", OPTF_UNDOCUMENTED}, {"params", OPTF_PARAMS}, {"joined", OPTF_JOINED},
    {"separate", OPTF_SEPARATE},         {"common", OPTF_COMMON},
};

// The word is not NUL-terminated and case does not matter: "WARN" picks "warnings". A word of
// length zero would match every name, so the caller has to skip it.
bool word_is_prefix(const char* word, std::size_t length, const char* name)
{
    return std::strlen(name) >= length && strncasecmp(name, word, length) == 0;
}

// Cuts at a count of bytes, not of characters.
std::string limited(std::string text)
{
    if (text.size() > built_text_limit)
        text.resize(built_text_limit);
    return text;
}

}  // namespace

// Each word between commas adds its flag to the include mask, or to the exclude mask when it
// starts with "^". Words may be shortened, and they are looked up among both the classes and the
// languages.
void handle_help_argument(option_values* values, std::uint32_t language_mask, const char* text)
{
    // A mask of exactly the driver flag prints nothing here.
    if (language_mask == OPTF_DRIVER)
        return;
    std::uint32_t include = 0;
    std::uint32_t exclude = 0;
    const char* p = text;
    while (*p != '\0') {
        bool negated = *p == '^';
        if (negated) {
            ++p;
            // A "^" with nothing behind it ends the parsing with an error, but what was collected
            // before it is still printed.
            if (*p == '\0') {
                error_at(UNKNOWN_LOCATION, "missing argument to %qs", "--help=^");
                break;
            }
        }
        const char* comma = std::strchr(p, ',');
        std::size_t length = comma != nullptr ? static_cast<std::size_t>(comma - p) : std::strlen(p);
        // Empty words, as in "a,,b", are passed over silently.
        if (length != 0) {
            std::uint32_t class_flag = 0;
            for (const help_class& c : help_classes) {
                if (word_is_prefix(p, length, c.name)) {
                    class_flag = c.flag;
                    break;
                }
            }
            std::uint32_t language_flag = 0;
            for (std::uint32_t i = 0; i < option_language_count; ++i) {
                if (word_is_prefix(p, length, language_names[i])) {
                    language_flag = 1u << i;
                    break;
                }
            }
            std::uint32_t flag = 0;
            // The word is quoted from a copy: the message printer does not
            // take a precision after the quote flag.
            std::string word(p, length);
            // A word that fits both a class and a language is ambiguous and only warned about. The
            // single letter "c" is the exception: it also begins "common", yet the language is
            // taken.
            if (class_flag != 0 && language_flag == 0)
                flag = class_flag;
            else if (class_flag != 0 && length == 1 && (p[0] == 'c' || p[0] == 'C'))
                flag = language_flag;
            else if (class_flag != 0)
                warning_at(UNKNOWN_LOCATION, 0, "%<--help%> argument %qs is ambiguous, please be more specific",
                           word.c_str());
            else if (language_flag != 0)
                flag = language_flag;
            else
                warning_at(UNKNOWN_LOCATION, 0, "unrecognized argument to %<--help=%> option: %qs", word.c_str());
            // After a warning flag is 0, so neither mask changes.
            if (negated)
                exclude |= flag;
            else
                include |= flag;
        }
        if (comma == nullptr)
            break;
        p = comma + 1;
    }
    // Options that are both optimizations and warnings are left out when optimizations are asked
    // for.
    if ((include & OPTF_OPTIMIZATION) != 0)
        exclude |= OPTF_WARNING;
    // Parameters show up only on request, whichever other classes are named.
    if ((include & OPTF_PARAMS) == 0)
        exclude |= OPTF_PARAMS;
    // Words that only exclude, such as "^joined" alone, select nothing and print nothing.
    if (include != 0)
        print_specific_help(include, exclude, 0, values, language_mask);
}

void print_specific_help(std::uint32_t include_flags, std::uint32_t exclude_flags, std::uint32_t any_flags,
                         option_values* values, std::uint32_t language_mask)
{
    help_progress& progress = progress_for(values);
    // The width is asked for once per values record. INT_MAX, the answer for no limit, becomes 80
    // columns.
    if (progress.columns == 0) {
        int width = query_terminal_width();
        progress.columns = width == INT_MAX ? 80 : width;
    }
    const char* heading = nullptr;
    const char* language = "";
    // A later bit overwrites the heading of an earlier one, so of several flags the highest one
    // with a heading of its own names the section.
    for (std::uint32_t bit = 0; bit < 22; ++bit) {
        std::uint32_t flag = 1u << bit;
        if ((include_flags & flag) == 0)
            continue;
        if (bit < option_language_count) {
            // If the caller also excludes languages, the remaining options belong to the asked
            // language alone, and the heading says so.
            heading = (exclude_flags & OPTF_LANGUAGE_MASK) != 0
                          ? "The following options are specific to just the language "
                          : "The following options are supported by the language ";
            language = language_names[bit];
            continue;
        }
        switch (flag) {
        case OPTF_PARAMS:
            heading = "The following options control parameters";
            break;
        case OPTF_WARNING:
            heading = "The following options control compiler warning messages";
            break;
        case OPTF_OPTIMIZATION:
            heading = "The following options control optimizations";
            break;
        case OPTF_TARGET:
            heading = "The following options are target specific";
            break;
        case OPTF_COMMON:
            heading = "The following options are language-independent";
            break;
        // Flags without a heading here, such as the joined one, keep what an earlier bit has set.
        default:
            continue;
        }
        // The language name is printed right behind the heading, so a class heading must clear one
        // left by a language bit.
        language = "";
    }
    // Reached only if no included bit brought a heading. The undocumented flag is then tested
    // before separate, and separate before joined.
    if (heading == nullptr) {
        if (any_flags != 0)
            heading = (any_flags & OPTF_LANGUAGE_MASK) != 0 ? "The following options are language-related"
                                                            : "The following options are language-independent";
        else if ((include_flags & OPTF_UNDOCUMENTED) != 0)
            heading = "The following options are not documented";
        else if ((include_flags & OPTF_SEPARATE) != 0)
            heading = "The following options take separate arguments";
        else if ((include_flags & OPTF_JOINED) != 0)
            heading = "The following options take joined arguments";
        else
            internal_error("unrecognized %<include_flags 0x%x%> passed to %<print_specific_help%>", include_flags);
    }
    std::printf("%s%s:\n", diagnostic_translate(heading), language);
    print_filtered_option_help(include_flags, exclude_flags, any_flags, progress.columns, values, language_mask);
}

namespace {

// An option passes with all of the include flags or at least one of the any flags, unless one of
// the rules below rejects it.
bool selected(const option_record& option, std::uint32_t include, std::uint32_t exclude, std::uint32_t any)
{
    // An include mask of 0 would be contained in every option, so it is ruled out explicitly.
    bool has_all = include != 0 && (option.flags & include) == include;
    if (!has_all && (option.flags & any) == 0)
        return false;
    // One excluded flag is enough to reject, even if all the included ones are there.
    if ((option.flags & exclude) != 0)
        return false;
    // Options that concern only the driver are not shown.
    if ((option.flags & OPTF_DRIVER) != 0 && (option.flags & (OPTF_LANGUAGE_MASK | OPTF_COMMON | OPTF_TARGET)) == 0)
        return false;
    std::uint32_t languages = option.flags & OPTF_LANGUAGE_MASK;
    // In the section for common options, one that belongs to some languages but not all of them is
    // left out, unless it is a driver option too.
    if ((include & OPTF_COMMON) != 0 && languages != 0 && languages != OPTF_LANGUAGE_MASK &&
        (option.flags & OPTF_DRIVER) == 0)
        return false;
    return true;
}

// Builds the description: an alias refers to its target, other options use their own text, and
// those without one get a standard sentence.
std::string help_text_of(const option_record& option, std::uint32_t exclude)
{
    std::string help;
    // alias_of can also hold special values outside the table, so the range is checked before it
    // is used as an index.
    if (option.alias_of != option_count && option.alias_of < option_count &&
        option_table[option.alias_of].help_text != nullptr) {
        const option_record& target = option_table[option.alias_of];
        // An alias without its own text is described by its target: target "-fx" with the alias
        // argument "=1" gives "Same as -fx=1.".
        if (option.help_text == nullptr) {
            if (option.alias_argument != nullptr && option.negative_alias_argument != nullptr)
                help = std::string("Same as ") + target.text + option.alias_argument + " (or, in negated form, " +
                       target.text + option.negative_alias_argument + ").";
            else if (option.alias_argument != nullptr)
                help = std::string("Same as ") + target.text + option.alias_argument + ".";
            else
                help = std::string("Same as ") + target.text + ".";
        } else {
            help = std::string(diagnostic_translate(option.help_text)) + "  Same as " + target.text + ".";
        }
    } else if (option.help_text != nullptr) {
        help = diagnostic_translate(option.help_text);
    } else {
        // The empty result tells the caller to leave the option out.
        if ((exclude & OPTF_UNDOCUMENTED) != 0)
            return std::string();
        help = diagnostic_translate("This option lacks documentation.");
    }
    if (option.warning_message != nullptr)
        help += std::string("  ") + diagnostic_translate("Uses of this option are diagnosed.");
    return limited(help);
}

// Gives the text shown in place of the description: a value for joined options, the target for
// aliases, and otherwise whether the option is enabled.
std::string option_state_text(std::size_t index, option_values* values, std::uint32_t language_mask)
{
    const option_record& option = option_table[index];
    if (option.variable_offset != option_no_variable && option.variable_kind != VAR_DEFERRED) {
        std::uint32_t languages = option.flags & OPTF_LANGUAGE_MASK;
        // An option that none of the asked languages supports has no useful state, so its
        // languages are listed instead, as in "[available in A, B]".
        if (languages != 0 && (languages & language_mask) == 0) {
            std::string text = "[available in ";
            bool first = true;
            for (std::uint32_t i = 0; i < option_language_count; ++i) {
                if ((languages & (1u << i)) == 0)
                    continue;
                if (!first)
                    text += ", ";
                text += language_names[i];
                first = false;
            }
            return text + "]";
        }
        if ((option.flags & OPTF_JOINED) != 0) {
            if (option.variable_kind == VAR_STRING) {
                option_state state;
                if (read_option_state(values, index, &state))
                    return static_cast<const char*>(state.data);
                return "";
            }
            if (option.variable_kind == VAR_ENUM) {
                const char* text = nullptr;
                int value = static_cast<int>(option_integer_value(values, index));
                if (enum_value_to_text(option_enums[option.enum_index].values, &text, value, language_mask))
                    return text;
                // The current value has no name among the valid arguments of the enum.
                return "[default]";
            }
            char number[32];
            if ((option.attributes & OPTA_BYTE_SIZE) != 0)
                std::snprintf(number, sizeof number, "%llu bytes",
                              static_cast<unsigned long long>(option_integer_value(values, index)));
            else
                std::snprintf(number, sizeof number, "%i", static_cast<int>(option_integer_value(values, index)));
            return number;
        }
    } else if ((option.flags & OPTF_JOINED) != 0) {
        // A joined option whose value is not kept in a readable variable has no state to show.
        return "";
    }
    if (option.alias_of < option_count)
        return std::string(option_table[option.alias_of].text) +
               (option.alias_argument != nullptr ? option.alias_argument : "");
    // This marker is not an index into the table, so the test above lets it through to here.
    if (option.alias_of == option_index_ignored)
        return "[ignored]";
    // Any answer other than 0 or 1 means that the state is not known, and nothing is shown.
    int enabled = query_option_enabled(index, language_mask, values);
    if (enabled == 1)
        return "[enabled]";
    if (enabled == 0)
        return "[disabled]";
    return "";
}

// A line may break at a blank, or behind "-" or "/" inside a word: "foo-bar" can be split after
// the hyphen, while "-O2" and "3-4" stay whole because no letter stands before theirs.
bool can_break_after(const std::string& text, std::size_t i)
{
    if (text[i] == ' ')
        return true;
    return (text[i] == '-' || text[i] == '/') && i > 0 &&
           ((text[i - 1] >= 'a' && text[i - 1] <= 'z') || (text[i - 1] >= 'A' && text[i - 1] <= 'Z')) &&
           i + 1 < text.size() && text[i + 1] != ' ';
}

void print_wrapped(const std::string& column, std::string description, int columns)
{
    int width =
        static_cast<int>(column.size()) > option_column_width ? static_cast<int>(column.size()) : option_column_width;
    // Three columns go to the two leading blanks and the one between the columns. On 80 columns
    // with the normal width, 80 - 3 - 27 leaves 50 for the description.
    int room = columns - 3 - width;
    if (room < 0)
        room = 0;
    bool first = true;
    do {
        std::size_t piece = description.size();
        if (static_cast<int>(description.size()) > room) {
            std::size_t cut = 0;
            // Keeps the last break that fits. A blank is left for the next line, where it is
            // stripped, but a hyphen or slash stays on this one.
            for (std::size_t i = 0; i < description.size() && static_cast<int>(i) < room; ++i)
                if (can_break_after(description, i))
                    cut = description[i] == ' ' ? i : i + 1;
            // Without a usable break the rest is printed in one go and runs over the edge. This
            // also means that each round consumes something, so the loop ends even with a room of
            // 0.
            piece = cut != 0 ? cut : description.size();
        }
        // Lines after the first have an empty left column, but the padding still aligns their
        // text.
        const std::string shown = first ? column : std::string();
        std::printf("  %-*.*s %.*s\n", option_column_width, static_cast<int>(shown.size()), shown.c_str(),
                    static_cast<int>(piece), description.c_str());
        description.erase(0, piece);
        while (!description.empty() && description[0] == ' ')
            description.erase(0, 1);
        first = false;
    } while (!description.empty());
}

}  // namespace

namespace {

// An option whose valid arguments the target lists, printed after the sections.
struct listed_values {
    const char* option_text;
    // Released by print_listed_values() once the list has been printed.
    heap_vector<const char*> values;
};

void print_listed_values(std::vector<listed_values>& listed)
{
    for (listed_values& entry : listed) {
        // The translated text serves as the format, so a translation has to keep its one %s.
        std::printf(diagnostic_translate("  Known valid arguments for %s option:\n   "), entry.option_text);
        for (const char* value : entry.values)
            std::printf(" %s", value);
        std::fputs("\n\n", stdout);
        entry.values.release();
    }
}

}  // namespace

void print_filtered_option_help(std::uint32_t include_flags, std::uint32_t exclude_flags, std::uint32_t any_flags,
                                int columns, option_values* values, std::uint32_t language_mask)
{
    help_progress& progress = progress_for(values);
    std::vector<listed_values> listed;
    bool found = false;
    bool displayed = false;
    // A compiler pass started without -Q gets -quiet: it shows the state of
    // each option instead of its description.
    bool show_states = option_integer_value(values, OPT_quiet) != 0;
    for (std::size_t index = 0; index < option_count; ++index) {
        const option_record& option = option_table[index];
        if (!selected(option, include_flags, exclude_flags, any_flags))
            continue;
        // Set before the check for already printed options, so that the message at the end can
        // tell "none match" from "all shown before".
        found = true;
        if (progress.option_printed[index])
            continue;
        // Marked even if the help text turns out empty, so an option left out here is not tried
        // again in a later section.
        progress.option_printed[index] = true;
        std::string help = help_text_of(option, exclude_flags);
        if (help.empty())
            continue;
        displayed = true;
        std::string column = option.text;
        std::string description = help;
        // A help text with a tab brings its own left column: the part before the tab replaces the
        // option text.
        std::size_t tab = help.find('\t');
        if (tab != std::string::npos) {
            column = help.substr(0, tab);
            description = help.substr(tab + 1);
        }
        if (show_states) {
            std::string state = option_state_text(index, values, language_mask);
            // The state is pushed to the right by tabs, one fewer when the left column is already
            // long.
            description = (column.size() < 29 ? "\t\t" : "\t") + state;
        }
        // Shows the accepted range next to the option: "-fx=" with limits 1 and 3 becomes
        // "-fx=<1,3>". A help text with its own left column is left alone.
        if (tab == std::string::npos && (option.minimum != 0 || option.maximum != 0) &&
            option.variable_kind == VAR_INTEGER && (option.flags & OPTF_JOINED) != 0) {
            char range[48];
            std::snprintf(range, sizeof range, "<%d,%d>", option.minimum, option.maximum);
            column += range;
        }
        print_wrapped(column, description, columns);
        // The arguments of an enum are listed once after all options, even if several options
        // share it; state 2 means that an earlier section has done so.
        if (option.variable_kind == VAR_ENUM) {
            if (progress.enum_state[option.enum_index] != 2)
                progress.enum_state[option.enum_index] = 1;
            continue;
        }
        heap_vector<const char*> target_values = target_hooks.get_valid_option_values(static_cast<int>(index), nullptr);
        // An empty list is released at once. Any other is handed to listed and must not be
        // released here, as its values are printed later.
        if (target_values.is_empty())
            target_values.release();
        else
            listed.push_back({option.text, target_values});
    }
    if (!found) {
        std::uint32_t languages = include_flags & OPTF_LANGUAGE_MASK;
        if (languages == 0) {
            std::fputs(diagnostic_translate(" No options with the desired characteristics were found\n"), stdout);
        } else {
            for (std::uint32_t i = 0; i < option_language_count; ++i)
                if ((languages & (1u << i)) != 0)
                    std::printf(diagnostic_translate(" None found.  Use --help=%s to show *all* the options "
                                                     "supported by the %s front-end.\n"),
                                language_names[i], language_names[i]);
        }
    } else if (!displayed) {
        std::fputs(diagnostic_translate(" All options with the desired characteristics have already been displayed\n"),
                   stdout);
    }
    std::putchar('\n');
    for (std::size_t e = 0; e < progress.enum_state.size(); ++e) {
        // Enums without a heading are never listed.
        if (progress.enum_state[e] != 1 || option_enums[e].help_heading == nullptr)
            continue;
        std::printf("  %s\n    ", diagnostic_translate(option_enums[e].help_heading));
        int position = 4;
        // The list of values ends with an entry whose text is null.
        for (const option_enum_value* value = option_enums[e].values; value->text != nullptr; ++value) {
            int length = static_cast<int>(std::strlen(value->text));
            if (value != option_enums[e].values) {
                // The 1 stands for the blank before the value. With 80 columns and position 74, a
                // value of 5 characters ends at 80 and still fits, while one of 6 starts a new
                // line.
                if (position + 1 + length > columns) {
                    std::fputs("\n    ", stdout);
                    position = 4;
                } else {
                    std::putchar(' ');
                    ++position;
                }
            }
            std::fputs(value->text, stdout);
            position += length;
        }
        std::fputs("\n\n", stdout);
        progress.enum_state[e] = 2;
    }
    print_listed_values(listed);
}
