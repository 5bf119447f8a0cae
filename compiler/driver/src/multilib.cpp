// Multilib texts, the used-switch matcher, the selection of the multilib
// directories and the -print-multi-lib listing.
#include "driver/multilib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/switch_table.h"
#include "driver/target_hooks.h"
#include "support/alloc_or_exit.h"

namespace {

// The built-in tables the texts are made of.
const char* const select_rows[] = {". !mabi=lp64;", ".:../lib mabi=lp64;"};
// A row is "OPTION REPLACEMENT;": a live switch whose name equals OPTION is recorded as used under
// REPLACEMENT. Here both are the same, so mabi=lp64 counts as used under its own name.
const char* const matches_rows[] = {"mabi=lp64 mabi=lp64;"};
// The rows are joined with blanks by build_multilib_specs() and cut apart again by
// split_default_switches(), so a row may hold several switches but no blank inside one.
const char* const defaults_rows[] = {"mabi=lp64"};

// A piece of a longer text that it neither owns nor ends with a NUL, so it is valid only as long
// as that text and must be read with its length.
struct text_span {
    const char* text;
    std::size_t length;
    bool operator==(const char* other) const
    {
        // The length is compared first; strncmp alone would also accept a longer name that merely
        // starts with this text.
        return std::strlen(other) == length && std::strncmp(text, other, length) == 0;
    }
};

// The matcher keeps pointers into these strings, so the vector must not change between the
// matcher's build and its release().
std::vector<std::string> default_switches;
// Kept apart from the vector because a defaults text without any word also counts as split.
bool defaults_split = false;
// Filled on the first is_used() call from the switches live at that moment; later changes to the
// switches show only after release().
used_switch_matcher matcher;

const char* text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// Cuts the defaults text at blanks and tabs into default_switches. It must run before the first
// is_default() or matcher query, as both read the vector without filling it.
void split_default_switches()
{
    if (defaults_split)
        return;
    defaults_split = true;
    const char* p = text_or_empty(spec_text(SPEC_MULTILIB_DEFAULTS));
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* start = p;
        while (*p != '\0' && *p != ' ' && *p != '\t')
            ++p;
        // Trailing blanks leave an empty word at the end of the text, which must not become a
        // default.
        if (p > start)
            default_switches.emplace_back(start, p);
    }
}

// The text need not end with a NUL, so the whole default is compared with exactly length
// characters; "mabi=lp" is not a default when only "mabi=lp64" is.
bool is_default(const char* text, std::size_t length)
{
    for (const std::string& d : default_switches)
        if (d.compare(0, std::string::npos, text, length) == 0)
            return true;
    return false;
}

// One ARG of an entry: its text (without "!") and whether it was negated.
struct multilib_arg {
    // Points into the text being parsed, which has to outlive the ARG.
    const char* text;
    std::size_t length;
    bool negated;
};

// Reads ARGs up to ";" from p; false when the text ends before ";".
bool read_args(const char*& p, std::vector<multilib_arg>& args)
{
    // Callers reuse one vector for all entries, so what the previous entry left has to go.
    args.clear();
    for (;;) {
        while (*p == ' ')
            ++p;
        if (*p == '\0')
            return false;
        // On success p stands just behind the ";", ready for the next entry. An entry may have no
        // ARG at all, and then args stays empty.
        if (*p == ';') {
            ++p;
            return true;
        }
        // For "!mabi=lp64;" this gives one ARG with the text "mabi=lp64", length 9, negated true.
        bool negated = *p == '!';
        if (negated)
            ++p;
        const char* start = p;
        while (*p != ' ' && *p != ';') {
            if (*p == '\0')
                return false;
            ++p;
        }
        args.push_back({start, static_cast<std::size_t>(p - start), negated});
    }
}

// Entries may be separated by newlines. After the skip callers test for the end again, because the
// text may finish with newlines.
void skip_newlines(const char*& p)
{
    while (*p == '\n')
        ++p;
}

}  // namespace

// The pointers are borrowed from the spec variables: replacing one of those specs can free the
// text behind them. A null variable reads as an empty text, so the parsers need no null check.
multilib_texts current_multilib_texts()
{
    return {text_or_empty(spec_text(SPEC_MULTILIB)),
            text_or_empty(spec_text(SPEC_MULTILIB_MATCHES)),
            text_or_empty(spec_text(SPEC_MULTILIB_EXCLUSIONS)),
            text_or_empty(spec_text(SPEC_MULTILIB_REUSE)),
            text_or_empty(spec_text(SPEC_MULTILIB_DEFAULTS)),
            text_or_empty(spec_text(SPEC_MULTILIB_OPTIONS)),
            text_or_empty(spec_text(SPEC_MULTILIB_EXTRA))};
}

// Joins the rows of each table and hands the results to the named specs. The select and matches
// rows end with ";" and can be joined directly.
void build_multilib_specs()
{
    std::string select;
    for (const char* row : select_rows)
        select += row;
    std::string matches;
    for (const char* row : matches_rows)
        matches += row;
    std::string defaults;
    for (const char* row : defaults_rows) {
        // The defaults have no ";" to end them, so without this blank two rows would run together
        // into one switch.
        if (!defaults.empty())
            defaults += ' ';
        defaults += row;
    }
    // The specs receive heap copies marked as owned, so that the next change or reset frees them;
    // the local strings are gone when this function returns.
    set_static_spec(&spec_text(SPEC_MULTILIB), strdup_or_exit(select.c_str()), true);
    set_static_spec(&spec_text(SPEC_MULTILIB_MATCHES), strdup_or_exit(matches.c_str()), true);
    set_static_spec(&spec_text(SPEC_MULTILIB_EXCLUSIONS), strdup_or_exit(""), true);
    set_static_spec(&spec_text(SPEC_MULTILIB_REUSE), strdup_or_exit(""), true);
    set_static_spec(&spec_text(SPEC_MULTILIB_DEFAULTS), strdup_or_exit(defaults.c_str()), true);
}

// Collects the names that count as used: first the replacements of the live switches, then those
// defaults whose option group has no used member. The entries point into the matches text and into
// default_switches, so both must stay unchanged until release().
void used_switch_matcher::build()
{
    // Set before the work is done because the defaults pass below calls is_used(), which would
    // otherwise start build() again without end.
    built_ = true;
    const char* matches = text_or_empty(spec_text(SPEC_MULTILIB_MATCHES));
    struct match_entry {
        text_span option;
        text_span replacement;
    };
    std::vector<match_entry> match_entries;
    for (const char* p = matches; *p != '\0';) {
        skip_newlines(p);
        if (*p == '\0')
            break;
        const char* start = p;
        // The option has to end at a blank; a ";" or the end of the text before it means the
        // replacement is missing, which is fatal.
        while (*p != ' ') {
            if (*p == '\0' || *p == ';')
                fatal_error(UNKNOWN_LOCATION, "multilib spec %qs is invalid", matches);
            ++p;
        }
        text_span option{start, static_cast<std::size_t>(p - start)};
        ++p;
        const char* replacement = p;
        // A replacement is one word, so a blank before the ";" is fatal as well.
        while (*p != ';') {
            if (*p == '\0' || *p == ' ')
                fatal_error(UNKNOWN_LOCATION, "multilib spec %qs is invalid", matches);
            ++p;
        }
        match_entries.push_back({option, {replacement, static_cast<std::size_t>(p - replacement)}});
        ++p;
    }

    // A switch adds at most one entry, as its search stops at the first match, and a default adds
    // at most one, so the array cannot overflow. The minimum of one avoids a request for zero
    // bytes.
    std::size_t room = default_switches.size() + current_switches->count;
    entries_ = static_cast<entry*>(malloc_or_exit((room > 0 ? room : 1) * sizeof(entry)));
    count_ = 0;
    for (std::size_t i = 0; i < current_switches->count; ++i) {
        const saved_switch& sw = current_switches->entries[i];
        // A suppressed switch is treated as if it had not been given.
        if ((sw.live_state & SW_SUPPRESSED) != 0)
            continue;
        for (const match_entry& m : match_entries) {
            // A switch without a row in the matches text leaves no entry and therefore never
            // counts as used here.
            if (m.option == sw.name) {
                entries_[count_++] = {m.replacement.text, m.replacement.length};
                break;
            }
        }
    }

    // Groups are separated by blanks and their alternatives by "/". With options "x/y z" and the
    // default "x", x is added when neither x nor y is used, but a used y keeps it out. A default
    // that no group names is not added.
    const char* options = text_or_empty(spec_text(SPEC_MULTILIB_OPTIONS));
    for (const std::string& d : default_switches) {
        // The first group that holds d as one of its alternatives.
        const char* group = options;
        const char* found_group = nullptr;
        while (*group != '\0' && found_group == nullptr) {
            while (*group == ' ')
                ++group;
            const char* group_end = group;
            while (*group_end != '\0' && *group_end != ' ')
                ++group_end;
            for (const char* alt = group; alt < group_end;) {
                const char* alt_end = alt;
                while (alt_end < group_end && *alt_end != '/')
                    ++alt_end;
                // The character behind the compared part must end the alternative, so that the
                // default "x" does not match the alternative "xy".
                if (static_cast<std::size_t>(alt_end - alt) >= d.size() && std::strncmp(alt, d.data(), d.size()) == 0 &&
                    (alt[d.size()] == ' ' || alt[d.size()] == '/' || alt[d.size()] == '\0')) {
                    found_group = group;
                    break;
                }
                // Steps over the "/", or stops at the group's end.
                alt = alt_end < group_end ? alt_end + 1 : alt_end;
            }
            if (found_group != nullptr) {
                bool any_used = false;
                for (const char* alt = group; alt < group_end;) {
                    const char* alt_end = alt;
                    while (alt_end < group_end && *alt_end != '/')
                        ++alt_end;
                    // This also sees defaults added in earlier rounds, so of two defaults in the
                    // same group only the first gets in.
                    if (is_used(alt, static_cast<std::size_t>(alt_end - alt))) {
                        any_used = true;
                        break;
                    }
                    alt = alt_end < group_end ? alt_end + 1 : alt_end;
                }
                if (!any_used)
                    entries_[count_++] = {d.data(), d.size()};
            }
            // The outer loop ends once a group was found; otherwise the search goes on behind this
            // one.
            group = group_end;
        }
    }
}

// Compares whole names by length and content; the text need not end with a NUL.
bool used_switch_matcher::is_used(const char* text, std::size_t length)
{
    if (!built_)
        build();
    for (std::size_t i = 0; i < count_; ++i)
        if (entries_[i].length == length && std::strncmp(entries_[i].text, text, length) == 0)
            return true;
    return false;
}

// Drops the entries and clears the built mark, so the next is_used() collects them anew from the
// specs and switches of that time.
void used_switch_matcher::release()
{
    std::free(entries_);
    entries_ = nullptr;
    count_ = 0;
    built_ = false;
}

namespace {

bool arg_holds(const multilib_arg& arg)
{
    bool used = matcher.is_used(arg.text, arg.length);
    return arg.negated ? !used : used;
}

// Both uses parse alike; the value only picks the wording of the error message.
enum class exclusion_use {
    selection,
    listing
};

// Calls visit on the ARGs of each exclusions entry until it returns true.
template <typename Visit>
bool any_exclusion(const char* exclusions, exclusion_use use, Visit visit)
{
    std::vector<multilib_arg> args;
    for (const char* p = exclusions; *p != '\0';) {
        skip_newlines(p);
        if (*p == '\0')
            break;
        if (!read_args(p, args)) {
            if (use == exclusion_use::selection)
                fatal_error(UNKNOWN_LOCATION, "multilib exclusions %qs is invalid", exclusions);
            fatal_error(UNKNOWN_LOCATION, "multilib exclusion %qs is invalid", exclusions);
        }
        if (visit(args))
            return true;
    }
    return false;
}

// One entry is enough to exclude, and it does so when all its ARGs hold for the used switches. An
// entry without ARGs holds trivially and excludes everything.
bool excluded_by_exclusions(const char* exclusions)
{
    return any_exclusion(exclusions, exclusion_use::selection, [](const std::vector<multilib_arg>& args) {
        for (const multilib_arg& arg : args)
            if (!arg_holds(arg))
                return false;
        return true;
    });
}

// Makes a separate NUL-terminated copy, since the directories in run_state must outlive the text
// they are cut from.
char* copy_span(const char* start, const char* end)
{
    return strndup_or_exit(start, static_cast<std::size_t>(end - start));
}

}  // namespace

// Scans the select entries, then the reuse entries, and stores the directories in run_state. The
// first entry that fits sets the multilib directory; the first one that fits without help from the
// defaults and names an OS directory sets the other two. The target hook may then replace the
// multilib directory.
void select_multilib()
{
    // Has to come before the exclusions, whose check builds the matcher from the defaults.
    split_default_switches();
    multilib_texts texts = current_multilib_texts();
    // An excluded combination leaves run_state untouched and does not ask the target hook either.
    if (excluded_by_exclusions(texts.exclusions))
        return;

    // The reuse entries come last, so a select entry that fits wins over them. The path and ARG
    // pointers below point into this string, so it must not be changed during the loop.
    std::string entries = texts.select;
    if (texts.reuse[0] != '\0')
        entries += texts.reuse;
    bool first_ok_seen = false;
    std::vector<multilib_arg> args;
    for (const char* p = entries.c_str(); *p != '\0';) {
        skip_newlines(p);
        if (*p == '\0')
            break;
        const char* path = p;
        while (*p != ' ') {
            if (*p == '\0')
                fatal_error(UNKNOWN_LOCATION, "multilib select %qs %qs is invalid", texts.select, texts.reuse);
            ++p;
        }
        const char* path_end = p;
        if (!read_args(p, args))
            fatal_error(UNKNOWN_LOCATION, "multilib select %qs %qs is invalid", texts.select, texts.reuse);

        // all_ok lets a default count as fulfilled, while default_ok stays true only if each ARG
        // holds by itself. For ". !mabi=lp64;" with mabi=lp64 used, the ARG fails, so default_ok
        // becomes false, but all_ok stays true because the ARG names a default.
        bool all_ok = true;
        bool default_ok = true;
        for (const multilib_arg& arg : args) {
            bool ok = arg_holds(arg);
            if (!ok)
                default_ok = false;
            // The sign is not looked at: a negated default is taken as fulfilled too.
            if (is_default(arg.text, arg.length))
                ok = true;
            if (!ok) {
                all_ok = false;
                break;
            }
        }
        if (!all_ok)
            continue;
        if (!first_ok_seen) {
            first_ok_seen = true;
            // A path of just "." leaves the multilib directory unset but still counts as the first
            // fit, so later entries cannot set it.
            bool dot = path_end - path == 1 && path[0] == '.';
            if (!dot) {
                const char* colon =
                    static_cast<const char*>(std::memchr(path, ':', static_cast<std::size_t>(path_end - path)));
                // Only the part before the first colon is the multilib directory.
                run_state.multilib_dir = copy_span(path, colon != nullptr ? colon : path_end);
            }
        }
        const char* colon = static_cast<const char*>(std::memchr(path, ':', static_cast<std::size_t>(path_end - path)));
        // With the built-in rows and mabi=lp64 used, the first entry has no colon and the scan
        // goes on; ".:../lib" then fits with default_ok true and sets the OS directory to
        // "../lib".
        if (default_ok && colon != nullptr) {
            const char* os_start = colon + 1;
            const char* second =
                static_cast<const char*>(std::memchr(os_start, ':', static_cast<std::size_t>(path_end - os_start)));
            const char* os_end = second != nullptr ? second : path_end;
            // An empty OS part stands for ".": the path "a::b" gives the OS directory "." and the
            // multiarch directory "b".
            run_state.multilib_os_dir = os_end > os_start ? copy_span(os_start, os_end) : strdup_or_exit(".");
            if (second != nullptr) {
                run_state.multiarch_dir = copy_span(second + 1, path_end);
            }
            break;
        }
    }

    const char* chosen =
        target_hooks.compute_multilib(current_switches->entries, current_switches->count, run_state.multilib_dir,
                                      texts.defaults, texts.select, texts.matches, texts.exclusions, texts.reuse);
    // The same pointer means the hook kept the directory. Any other result is copied, so that
    // run_state holds its own text.
    if (chosen != run_state.multilib_dir) {
        run_state.multilib_dir = chosen != nullptr ? strdup_or_exit(chosen) : nullptr;
    }
    // An OS directory of "." says nothing without a multilib directory and is dropped. With a
    // multilib directory but no OS directory, the OS directory takes the same name.
    if (run_state.multilib_dir == nullptr && run_state.multilib_os_dir != nullptr &&
        std::strcmp(run_state.multilib_os_dir, ".") == 0) {
        run_state.multilib_os_dir = nullptr;
    } else if (run_state.multilib_dir != nullptr && run_state.multilib_os_dir == nullptr) {
        run_state.multilib_os_dir = strdup_or_exit(run_state.multilib_dir);
    }
}

namespace {

// For the listing no switches are in use, so an exclusion is compared with the ARGs written in the
// entry: each of its ARGs must appear there with the same sign.
bool exclusion_matches_entry(const std::vector<multilib_arg>& exclusion, const std::vector<multilib_arg>& entry)
{
    for (const multilib_arg& ex : exclusion) {
        // A default that is not negated is taken as present in every entry; a negated one must be
        // written out in the entry.
        bool found = is_default(ex.text, ex.length) && !ex.negated;
        for (const multilib_arg& arg : entry)
            if (arg.negated == ex.negated && arg.length == ex.length && std::strncmp(arg.text, ex.text, ex.length) == 0)
                found = true;
        if (!found)
            return false;
    }
    return true;
}

bool excluded_from_listing(const char* exclusions, const std::vector<multilib_arg>& entry)
{
    return any_exclusion(exclusions, exclusion_use::listing, [&entry](const std::vector<multilib_arg>& exclusion) {
        return exclusion_matches_entry(exclusion, entry);
    });
}

// True for an entry that needs nothing beyond the defaults. A negated default makes it false, so
// ". !mabi=lp64;" is still listed; negated ARGs that are no defaults do not matter, but at least
// one positive ARG is required.
bool only_defaults(const std::vector<multilib_arg>& args)
{
    bool any_positive = false;
    for (const multilib_arg& arg : args) {
        bool is_def = is_default(arg.text, arg.length);
        if (arg.negated && is_def)
            return false;
        if (!arg.negated) {
            any_positive = true;
            if (!is_def)
                return false;
        }
    }
    return any_positive;
}

}  // namespace

// Prints one line "DIR;@ARG@ARG" per listed entry. Only the select text is read; the reuse entries
// are not listed.
void print_multilib_listing()
{
    split_default_switches();
    multilib_texts texts = current_multilib_texts();
    std::string last_path;
    bool have_last = false;
    std::vector<multilib_arg> args;
    for (const char* p = texts.select; *p != '\0';) {
        skip_newlines(p);
        if (*p == '\0')
            break;
        const char* path = p;
        while (*p != ' ') {
            if (*p == '\0')
                fatal_error(UNKNOWN_LOCATION, "multilib select %qs is invalid", texts.select);
            ++p;
        }
        std::string entry_path(path, p);
        if (!read_args(p, args))
            fatal_error(UNKNOWN_LOCATION, "multilib select %qs is invalid", texts.select);

        // Skips paths that start with ".:" and go on with an OS directory, such as ".:../lib". A
        // path like ".::x", whose OS part is empty, passes.
        if (entry_path.size() >= 2 && entry_path[0] == '.' && entry_path[1] == ':' &&
            !(entry_path.size() >= 3 && entry_path[2] == ':'))
            continue;
        if (excluded_from_listing(texts.exclusions, args))
            continue;
        // Only neighbours are compared, so entries for the same path have to stand together to be
        // listed once.
        if (have_last && entry_path == last_path)
            continue;
        // Remembered before the defaults check, so an entry dropped there also hides the next ones
        // with its path, while an excluded entry does not.
        last_path = entry_path;
        have_last = true;
        if (only_defaults(args))
            continue;

        // Entry "a:b x !y;" becomes "a;@x": the OS part and the negated ARGs are left out.
        std::string line = entry_path.substr(0, entry_path.find(':'));
        line += ';';
        for (const multilib_arg& arg : args)
            if (!arg.negated)
                line += "@" + std::string(arg.text, arg.length);
        // The words of the extra text are added to every printed line, whatever the entry.
        for (const char* e = texts.extra; *e != '\0';) {
            while (*e == ' ')
                ++e;
            const char* start = e;
            while (*e != '\0' && *e != ' ')
                ++e;
            if (e > start)
                line += "@" + std::string(start, e);
        }
        std::printf("%s\n", line.c_str());
    }
}

// Both parts have to be reset together, because matcher entries may point into the default strings
// cleared here.
void reset_multilib_state()
{
    default_switches.clear();
    defaults_split = false;
    matcher.release();
}
