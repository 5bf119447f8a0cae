// Engine set-up from the pass settings.

#include "engine_setup.h"

#include "target_setup.h"

#include "options/option_values.h"
#include "preprocessor/dependency_record.h"
#include "preprocessor/deps.h"
#include "preprocessor/directives.h"

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#ifndef TOV_CLANG_RESOURCE_INCLUDE
#error "TOV_CLANG_RESOURCE_INCLUDE names the code generator's own header directory"
#endif

namespace {

// Fills the preprocessor engine from the decoded settings: option fields, search chains, macros,
// assertions and dependency target names. Search directories first go through a temporary vector
// where duplicates are only marked as dropped, so that -v can still list them; the entries left
// become linked records in the caller's storage. Directory names and charsets are passed on as
// pointers into the caller's strings, so the settings must stay alive and unchanged while the
// engine uses them.
void apply_warning(cpp_option_set& options, const std::string& name)
{
    // "undef" sets its field to 1; "no-undef" is cut to "undef" and sets it to 0. Names are
    // applied in order, so the last one wins, and a name matching no branch changes nothing.
    const bool negated = name.compare(0, 3, "no-") == 0;
    const std::string base = negated ? name.substr(3) : name;
    const unsigned char value = negated ? 0 : 1;
    if (base == "undef")
        options.warn_undefined_in_if = value;
    else if (base == "unused-macros")
        options.warn_unused_macro = value;
    else if (base == "traditional")
        options.warn_traditional = value;
    else if (base == "trigraphs")
        options.warn_trigraphs = value;
    else if (base == "comment")
        options.warn_nested_comment = value;
    else if (base == "endif-labels")
        options.warn_endif_text = value;
    else if (base == "date-time")
        options.warn_date_time = value;
    else if (base == "expansion-to-defined")
        options.warn_defined_in_expansion = value;
    else if (base == "long-long")
        options.warn_long_long = value;
}

// One directory of the search chain, with its identity on disk when it
// has one.
struct chain_entry {
    // Not owned: points into the caller's directory lists or the static standard array.
    const std::string* name;
    // 0 for -iquote and -I directories, 1 for the system, standard and -idirafter ones.
    unsigned char system_level;
    bool bracket_part;  // searched by angled includes too
    bool identified = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool dropped = false;
    bool system_kept = false;  // dropped for a system directory that repeats it
};

chain_entry chain_entry_of(const std::string& name, unsigned char system_level, bool bracket_part)
{
    chain_entry entry{&name, system_level, bracket_part};
    struct stat status;
    // stat follows symbolic links, so a link and its target get the same identity. A missing path
    // or a plain file stays unidentified and stays in the chain.
    if (::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        entry.identified = true;
        entry.device = status.st_dev;
        entry.inode = status.st_ino;
    }
    return entry;
}

bool same_directory(const chain_entry& a, const chain_entry& b)
{
    // Both numbers are compared because an inode number is unique only within its device.
    // Unidentified entries equal nothing, so a missing directory named twice is kept twice.
    return a.identified && b.identified && a.device == b.device && a.inode == b.inode;
}

// A kept directory of the chain before limit, in the angled part or the
// quote-only part, that is the same as the one at index; or null.
chain_entry* kept_same(std::vector<chain_entry>& chain, std::size_t index, std::size_t limit, bool bracket_part)
{
    for (std::size_t i = 0; i < limit; ++i) {
        if (i != index && !chain[i].dropped && chain[i].bracket_part == bracket_part &&
            same_directory(chain[i], chain[index]))
            return &chain[i];
    }
    return nullptr;
}

// A directory met twice would be searched twice ("#include_next" finding
// the same header again): the first is kept, except that a system
// directory takes the place of a non-system one it repeats, so that its
// headers stay system headers. A quote-only directory that the angled
// part holds as well is dropped there, where angled includes keep it.
void drop_duplicates(std::vector<chain_entry>& chain)
{
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (!chain[i].bracket_part)
            continue;
        // Among the entries before i, at most one angled copy of a directory is still kept, so a
        // single lookup is enough.
        chain_entry* earlier = kept_same(chain, i, i, true);
        if (!earlier)
            continue;
        // With -I a -isystem a the levels are 0 and 1: the first entry goes and the directory is
        // searched at the later, system position. With equal levels, as in -I a -I a, the later
        // entry goes.
        if (earlier->system_level == 0 && chain[i].system_level != 0) {
            earlier->dropped = true;
            earlier->system_kept = true;
        } else {
            chain[i].dropped = true;
        }
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // Earlier quote-only entries count, but angled ones count anywhere in the chain, since
        // they stand after the quote-only part. For -iquote a -I a the first entry goes, and
        // quoted includes still reach the directory through the angled part.
        if (!chain[i].bracket_part && (kept_same(chain, i, i, false) || kept_same(chain, i, chain.size(), true)))
            chain[i].dropped = true;
    }
}

// -v: the directories dropped, then the chain that quoted and angled
// includes search.
void print_search_lists(const std::vector<chain_entry>& chain)
{
    for (const chain_entry& entry : chain) {
        if (!entry.dropped)
            continue;
        std::fprintf(stderr, "ignoring duplicate directory \"%s\"\n", entry.name->c_str());
        if (entry.system_kept)
            std::fputs("  as it is a non-system directory that duplicates a system directory\n", stderr);
    }
    std::fputs("#include \"...\" search starts here:\n", stderr);
    bool bracket_started = false;
    for (const chain_entry& entry : chain) {
        if (entry.dropped)
            continue;
        // One heading is enough because the quote-only entries all stand before the angled ones.
        if (entry.bracket_part && !bracket_started) {
            std::fputs("#include <...> search starts here:\n", stderr);
            bracket_started = true;
        }
        std::fprintf(stderr, " %s\n", entry.name->c_str());
    }
    // Without any angled directory left, the heading is still printed, over an empty list.
    if (!bracket_started)
        std::fputs("#include <...> search starts here:\n", stderr);
    std::fputs("End of search list.\n", stderr);
}

}  // namespace

void set_search_chains(cpp_engine* engine, const include_directories& dirs, std::deque<search_dir>& storage,
                       bool verbose)
{
    // Static because the search records keep pointers to these names after the function returns.
    static const std::string standard[] = {TOV_CLANG_RESOURCE_INCLUDE, target_include_directory};
    std::vector<chain_entry> chain;
    // The order of these loops is the search order. Quote-only directories must come first, as the
    // bracket chain is the tail of the same list.
    for (const std::string& name : dirs.quote)
        chain.push_back(chain_entry_of(name, 0, false));
    for (const std::string& name : dirs.bracket)
        chain.push_back(chain_entry_of(name, 0, true));
    for (const std::string& name : dirs.system)
        chain.push_back(chain_entry_of(name, 1, true));
    if (!dirs.no_standard) {
        for (const std::string& name : standard)
            chain.push_back(chain_entry_of(name, 1, true));
    }
    for (const std::string& name : dirs.after)
        chain.push_back(chain_entry_of(name, 1, true));
    drop_duplicates(chain);
    if (verbose)
        print_search_lists(chain);

    // With -iquote q -I a -I b the list is q, a, b: quote points at q and bracket at a. Without
    // -iquote both point at a, and with no directory kept both stay null.
    search_dir* previous = nullptr;
    search_dir* quote = nullptr;
    search_dir* bracket = nullptr;
    for (const chain_entry& entry : chain) {
        if (entry.dropped)
            continue;
        // A deque keeps references to its elements valid when it grows at the end; the next links
        // and both chain heads depend on that.
        search_dir& directory = storage.emplace_back();
        directory.name = entry.name->c_str();
        directory.length = static_cast<std::uint32_t>(entry.name->size());
        directory.system_level = entry.system_level;
        directory.user_supplied = 1;
        if (previous)
            previous->next = &directory;
        previous = &directory;
        if (!quote)
            quote = &directory;
        if (entry.bracket_part && !bracket)
            bracket = &directory;
    }
    cpp_set_search_chains(engine, quote, bracket, dirs.quote_skips_source_dir);
}

void apply_options(cpp_engine* engine, const pass_settings& settings, const option_values* values)
{
    cpp_option_set& options = engine->options;
    apply_target_settings(engine, settings);
    for (const std::string& name : settings.warnings)
        apply_warning(options, name);
    options.traditional = values->x_traditional_cpp || settings.traditional;
    options.directives_only = values->x_fdirectives_only != 0;
    options.preprocessed_input = values->x_fpreprocessed != 0;
    // Only ever switched on here; without the option the field keeps the value it already has.
    if (values->x_trigraphs)
        options.trigraphs = 1;
    // Copied only when the option was given, so that otherwise the value already in the engine
    // stands.
    if (settings.dollars_given)
        options.dollars_in_names = values->x_fdollars_in_identifiers != 0;
    // -C keeps comments but still drops those in macros; -CC keeps both.
    if (values->x_C || values->x_CC) {
        options.drop_comments = 0;
        options.drop_comments_in_macros = !values->x_CC;
        engine->internals->state.keep_comments = 1;
    }
    // Zero or a negative depth leaves the engine's own limit in place.
    if (values->x_fmax_include_depth > 0)
        options.max_include_depth = static_cast<unsigned>(values->x_fmax_include_depth);
    if (!settings.exec_charset.empty())
        options.exec_charset = settings.exec_charset.c_str();
    if (!settings.wide_exec_charset.empty())
        options.wide_exec_charset = settings.wide_exec_charset.c_str();
    if (!settings.input_charset.empty()) {
        options.input_charset = settings.input_charset.c_str();
        options.input_charset_given = 1;
    }
    options.list_includes = values->x_H != 0;
    options.use_name_maps = values->x_remap != 0;
    options.deps_style = settings.deps_style;
    options.deps_phony_targets = values->x_MP != 0;
    options.deps_missing_files = values->x_MG != 0;
    // A missing header ends a compile, whatever the dependency options.
    options.deps_need_output = settings.mode == pass_mode::compile && !settings.deps_instead_of_output;
    options.track_expansion = static_cast<unsigned char>(settings.track_expansion);
    // A negative value means no choice was made, and the engine's setting stays.
    if (settings.extended_identifiers >= 0)
        options.ucn_identifiers = static_cast<unsigned char>(settings.extended_identifiers);
    if (values->x_Wpedantic)
        options.pedantic = 1;
    // Any one of these letters, anywhere in the string, is enough.
    if (settings.dump_letters.find_first_of("MDNU") != std::string::npos)
        options.debug_dump = 1;
}

void define_predefined_macros(cpp_engine* engine, const pass_settings& settings, const option_values* values)
{
    // Runs under -undef as well, which leaves out only the target's macros.
    cpp_define_builtins(engine, 1);
    if (!values->x_undef)
        define_target_macros(engine, settings);
}

void define_command_line_macros(cpp_engine* engine, const pass_settings& settings)
{
    // Order decides the result: -DA -UA leaves A undefined, while -UA -DA leaves it defined.
    for (const macro_request& request : settings.macros) {
        switch (request.action) {
        case macro_action::define:
            cpp_define_macro(engine, request.text.c_str());
            break;
        case macro_action::undefine:
            cpp_undefine_macro(engine, request.text.c_str());
            break;
        case macro_action::assert:
            cpp_assert_text(engine, request.text.c_str());
            break;
        case macro_action::unassert:
            cpp_unassert_text(engine, request.text.c_str());
            break;
        }
    }
    // With no dependency style the target names are ignored and the dependency record is not asked
    // for.
    if (settings.deps_style == 0)
        return;
    deps_state* deps = cpp_get_dependency_record(engine);
    for (const dependency_target& target : settings.deps_targets)
        deps_add_target_name(deps, target.name.c_str(), target.quote);
}
