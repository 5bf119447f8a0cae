// Engine set-up from the command line.

#include "client_engine.h"

#include "preprocessor/dependency_record.h"
#include "preprocessor/directives.h"
#include "preprocessor/deps.h"

#include <cstdio>

namespace {

// Links the -iquote, -I and -isystem directories into one chain, in that
// order; the bracket chain is its tail from the first -I (or -isystem)
// directory on.
void set_search_chains(cpp_engine* engine, const client_options& options, search_dir_storage& directories)
{
    // With one directory of each sort, q, i and s, the chain is q, i, s; quote points to q and
    // bracket to i. Without -I or -isystem directories bracket stays null.
    search_dir* previous = nullptr;
    search_dir* quote = nullptr;
    search_dir* bracket = nullptr;
    auto add = [&](const std::string& name, unsigned char system_level, bool bracket_part) {
        // The chain links these elements by address, so the storage must not move them as it
        // grows, and it must live as long as the engine uses the chain.
        search_dir& directory = directories.emplace_back();
        // Points into the string held by options, which must therefore outlive the chain as well.
        directory.name = name.c_str();
        directory.length = static_cast<std::uint32_t>(name.size());
        directory.system_level = system_level;
        directory.user_supplied = 1;
        if (previous)
            previous->next = &directory;
        previous = &directory;
        if (!quote)
            quote = &directory;
        if (bracket_part && !bracket)
            bracket = &directory;
    };
    for (const std::string& name : options.quote_dirs)
        add(name, 0, false);
    for (const std::string& name : options.bracket_dirs)
        add(name, 0, true);
    for (const std::string& name : options.system_dirs)
        add(name, 1, true);
    cpp_set_search_chains(engine, quote, bracket, false);
}

}  // namespace

bool apply_client_options(cpp_engine* engine, const client_options& options, search_dir_storage& directories)
{
    cpp_option_set& set = engine->options;
    for (const std::string& name : options.warnings) {
        // An unknown switch stops the set-up at once: switches before it stay applied, while the
        // other options and the search chains are not set.
        if (!apply_warning_switch(set, name)) {
            std::fprintf(stderr, "preprocessor-client: unknown warning switch '-W%s'\n", name.c_str());
            return false;
        }
    }
    set.traditional = options.traditional;
    set.directives_only = options.directives_only;
    set.preprocessed_input = options.preprocessed;
    set.pedantic = options.pedantic;
    if (options.keep_comments) {
        // Keeping comments takes both settings, the option and the lexer's current state.
        set.drop_comments = 0;
        engine->internals->state.keep_comments = 1;
    }
    set.deps_style = options.deps_style;
    set.deps_phony_targets = options.deps_phony_targets;
    set.deps_missing_files = options.deps_missing_files;
    set_search_chains(engine, options, directories);
    return true;
}

void define_client_macros(cpp_engine* engine, const client_options& options)
{
    // The built-ins come first, so that the requests act on a complete set. Requests run in
    // command order: defining a name and then undefining it leaves it undefined.
    cpp_define_builtins(engine, 1);
    for (const macro_request& request : options.macros) {
        if (request.define)
            cpp_define_macro(engine, request.text.c_str());
        else
            cpp_undefine_macro(engine, request.text.c_str());
    }
    // Targets are recorded only when dependency output was asked for.
    if (options.deps_style == 0)
        return;
    deps_state* deps = cpp_get_dependency_record(engine);
    for (const dependency_target& target : options.deps_targets)
        deps_add_target_name(deps, target.name.c_str(), target.quote);
}
