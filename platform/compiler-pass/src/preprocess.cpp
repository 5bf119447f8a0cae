// Engine set-up and the preprocessed output.

#include "preprocess.h"

#include "engine_reports.h"
#include "output_lines.h"
#include "target_setup.h"
#include "text_modes.h"
#include "token_output.h"

#include "diagnostics/charset_conversion.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/line_map.h"
#include "options/option_values.h"
#include "options/spelling_distance.h"
#include "preprocessor/deps.h"
#include "preprocessor/dependency_record.h"
#include "preprocessor/directives.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/include_file.h"
#include "preprocessor/macros.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#ifndef TOV_CLANG_RESOURCE_INCLUDE
#error "TOV_CLANG_RESOURCE_INCLUDE names the code generator's own header directory"
#endif

namespace {

constexpr const char TARGET_INCLUDE[] = "/usr/aarch64-linux-gnu/include";

// The engine's hooks reach the output through these while one input runs.
struct output_state {
    output_lines* lines = nullptr;
    token_output* tokens = nullptr;
    const pass_settings* settings = nullptr;
    std::FILE* out = nullptr;
    bool discarding = false;  // -imacros files write nothing
    bool list_headers = false;  // -H
};
output_state active;

bool dumping(const pass_settings& settings, char letter)
{
    return settings.dump_letters.find(letter) != std::string::npos;
}

void on_line_change(cpp_engine*, const pp_token* first, int collecting_args)
{
    if (!active.discarding && !collecting_args && first->kind != CPP_EOF)
        active.tokens->line_changed(first);
}

// -H: each header entered, after a dot for each level of nesting.
void list_header(cpp_engine* engine, const line_map* map)
{
    const ordinary_line_map* ordinary = linemap_as_ordinary(map);
    if (ordinary->reason != LC_ENTER || ordinary->include_point == 0)
        return;
    for (unsigned level = 1; level < engine->line_maps->depth; ++level)
        std::fputc('.', stderr);
    std::fprintf(stderr, " %s\n", ordinary->file);
}

void on_file_change(cpp_engine* engine, const line_map* map)
{
    if (map && active.list_headers)
        list_header(engine, map);
    if (!active.discarding)
        active.lines->file_changed(map);
}

void start_directive_line(location_t location, const char* name)
{
    active.lines->move_to(location);
    active.lines->write_text(reinterpret_cast<const unsigned char*>(name), std::strlen(name), 0);
}

// The code generator's pragmas about macros ("#pragma clang deprecated(M)",
// "restrict_expansion", "final") mean nothing after preprocessing: the
// macros are gone from its input.
bool about_macros(const std::vector<pp_token>& tokens)
{
    auto word = [&](std::size_t index) -> std::string {
        std::size_t seen = 0;
        for (const pp_token& token : tokens) {
            if (token.kind == CPP_PADDING)
                continue;
            if (seen++ == index)
                return token.kind == CPP_NAME ? node_name(token.value.ident.node) : "";
        }
        return "";
    };
    const std::string name = word(1);
    return word(0) == "clang" && (name == "deprecated" || name == "restrict_expansion" || name == "final");
}

// Pragmas the engine does not know go to the output as they were written.
void on_unknown_pragma(cpp_engine* engine, location_t location)
{
    std::vector<pp_token> tokens;
    for (const pp_token* token = cpp_next_token(engine); token->kind != CPP_EOF; token = cpp_next_token(engine))
        tokens.push_back(*token);
    if (active.discarding || about_macros(tokens))
        return;
    start_directive_line(location, "#pragma");
    for (const pp_token& token : tokens)
        active.tokens->print(&token);
    active.lines->end_line();
}

void on_ident(cpp_engine*, location_t location, const pp_token* text)
{
    if (active.discarding)
        return;
    start_directive_line(location, "#ident");
    active.tokens->print(text);
    active.lines->end_line();
}

// -dD and -dN: each definition where it is made.
void on_define(cpp_engine* engine, location_t location, ident_node* node)
{
    if (active.discarding)
        return;
    active.lines->move_to(location);
    std::fputs("#define ", active.out);
    if (dumping(*active.settings, 'N'))
        std::fputs(node_name(node), active.out);
    else
        std::fputs(reinterpret_cast<const char*>(cpp_macro_definition_text(engine, node)), active.out);
    active.lines->text_written();
    active.lines->end_line();
}

void on_undef(cpp_engine*, location_t location, ident_node* node)
{
    if (active.discarding)
        return;
    active.lines->move_to(location);
    std::fprintf(active.out, "#undef %s", node_name(node));
    active.lines->text_written();
    active.lines->end_line();
}

// -dI: the include directives stay in the output.
void on_include(cpp_engine*, location_t location, const unsigned char* directive, const char* name, int angled,
                const pp_token**)
{
    if (active.discarding)
        return;
    active.lines->move_to(location);
    std::fprintf(active.out, "#%s %c%s%c", reinterpret_cast<const char*>(directive), angled ? '<' : '"', name,
                 angled ? '>' : '"');
    active.lines->text_written();
    active.lines->end_line();
}

// The "did you mean" hint of an unknown directive: the closest candidate
// (the list ends with null), or null.
const char* suggest_name(cpp_engine*, const char* text, const char* const* candidates)
{
    heap_vector<const char*> names;
    for (const char* const* candidate = candidates; *candidate != nullptr; ++candidate)
        names.push(*candidate);
    const char* closest = find_closest_string(text, &names);
    heap_vector_release(names);
    return closest;
}

std::time_t source_date_epoch(cpp_engine*)
{
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text)
        return -1;
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || seconds < 0)
        return -1;
    return static_cast<std::time_t>(seconds);
}

// The text written so far stays whole when a fatal error ends the program.
void end_output()
{
    if (active.lines)
        active.lines->end_line();
    std::fflush(active.out);
}

void install_hooks(cpp_engine* engine, const pass_settings& settings)
{
    set_fatal_report_action(end_output);
    cpp_callback_set* callbacks = cpp_get_callbacks(engine);
    callbacks->on_line_change = on_line_change;
    callbacks->on_file_change = on_file_change;
    callbacks->on_unknown_pragma = on_unknown_pragma;
    callbacks->on_ident = on_ident;
    callbacks->source_date_epoch = source_date_epoch;
    callbacks->suggest_name = suggest_name;
    if (settings.dump_letters.find_first_of("DN") != std::string::npos) {
        callbacks->on_define = on_define;
        callbacks->on_undef = on_undef;
    }
    if (settings.dump_letters.find('I') != std::string::npos)
        callbacks->on_include = on_include;
    install_feature_tests(engine);
}

// The chain: -iquote, -I, -isystem, the standard directories, -idirafter;
// the bracket chain starts at the first -I (or later) directory.
void set_search_chains(cpp_engine* engine, const include_directories& dirs, std::deque<search_dir>& storage)
{
    search_dir* previous = nullptr;
    search_dir* quote = nullptr;
    search_dir* bracket = nullptr;
    auto add = [&](const std::string& name, unsigned char system_level, bool bracket_part) {
        search_dir& directory = storage.emplace_back();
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
    static const std::string standard[] = {TOV_CLANG_RESOURCE_INCLUDE, TARGET_INCLUDE};
    for (const std::string& name : dirs.quote)
        add(name, 0, false);
    for (const std::string& name : dirs.bracket)
        add(name, 0, true);
    for (const std::string& name : dirs.system)
        add(name, 1, true);
    if (!dirs.no_standard) {
        for (const std::string& name : standard)
            add(name, 1, true);
    }
    for (const std::string& name : dirs.after)
        add(name, 1, true);
    cpp_set_search_chains(engine, quote, bracket, false);
}

void apply_warning(cpp_option_set& options, const std::string& name)
{
    const bool negated = name.compare(0, 3, "no-") == 0;
    const std::string base = negated ? name.substr(3) : name;
    const unsigned char value = negated ? 0 : 1;
    if (base == "undef") options.warn_undefined_in_if = value;
    else if (base == "unused-macros") options.warn_unused_macro = value;
    else if (base == "traditional") options.warn_traditional = value;
    else if (base == "trigraphs") options.warn_trigraphs = value;
    else if (base == "comment") options.warn_nested_comment = value;
    else if (base == "endif-labels") options.warn_endif_text = value;
    else if (base == "date-time") options.warn_date_time = value;
    else if (base == "expansion-to-defined") options.warn_defined_in_expansion = value;
    else if (base == "long-long") options.warn_long_long = value;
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
    if (values->x_trigraphs)
        options.trigraphs = 1;
    if (settings.dollars_given)
        options.dollars_in_names = values->x_fdollars_in_identifiers != 0;
    if (values->x_C || values->x_CC) {
        options.drop_comments = 0;
        options.drop_comments_in_macros = !values->x_CC;
        engine->internals->state.keep_comments = 1;
    }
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
    if (settings.extended_identifiers >= 0)
        options.ucn_identifiers = static_cast<unsigned char>(settings.extended_identifiers);
    if (values->x_Wpedantic)
        options.pedantic = 1;
    if (dumping(settings, 'M') || settings.dump_letters.find_first_of("DNU") != std::string::npos)
        options.debug_dump = 1;
}

// -dM: every macro defined at the end, in the identifier table's order.
int print_macro(cpp_engine* engine, ident_node* node, void* out)
{
    if (node_type(node) != NODE_USER_MACRO)
        return 1;
    std::fprintf(static_cast<std::FILE*>(out), "#define %s\n",
                 reinterpret_cast<const char*>(cpp_macro_definition_text(engine, node)));
    return 1;
}

void define_command_line_macros(cpp_engine* engine, const pass_settings& settings, const option_values* values)
{
    cpp_define_builtins(engine, 1);
    if (!values->x_undef)
        define_target_macros(engine, settings);
    for (const macro_request& request : settings.macros) {
        switch (request.action) {
        case macro_action::define: cpp_define_macro(engine, request.text.c_str()); break;
        case macro_action::undefine: cpp_undefine_macro(engine, request.text.c_str()); break;
        case macro_action::assert: cpp_assert_text(engine, request.text.c_str()); break;
        case macro_action::unassert: cpp_unassert_text(engine, request.text.c_str()); break;
        }
    }
    if (settings.deps_style == 0)
        return;
    deps_state* deps = cpp_get_dependency_record(engine);
    for (const dependency_target& target : settings.deps_targets)
        deps_add_target_name(deps, target.name.c_str(), target.quote);
}

void print_text(cpp_engine* engine)
{
    if (engine->options.directives_only)
        print_directives_only(engine, *active.lines, *active.tokens);
    else if (engine->options.traditional)
        print_traditional(engine, *active.lines);
    else
        for (const pp_token* token = cpp_next_token(engine); token->kind != CPP_EOF; token = cpp_next_token(engine))
            active.tokens->print(token);
}

// -imacros files first, their output dropped; then the -include files in
// their order (the last pushed is read first), then the main text.
void push_command_line_files(cpp_engine* engine, const pass_settings& settings)
{
    active.discarding = true;
    for (const std::string& name : settings.imacros) {
        if (cpp_push_command_line_include(engine, name.c_str()))
            cpp_scan_to_end(engine);
    }
    active.discarding = false;
    for (auto name = settings.includes.rbegin(); name != settings.includes.rend(); ++name)
        cpp_push_command_line_include(engine, name->c_str());
}

bool write_dependencies(cpp_engine* engine, const pass_settings& settings, std::FILE* out)
{
    if (settings.deps_style == 0) {
        cpp_wrap_up(engine, nullptr);
        return true;
    }
    std::FILE* stream = out;
    if (!settings.deps_file.empty()) {
        stream = std::fopen(settings.deps_file.c_str(), "w");
        if (!stream) {
            error_at(UNKNOWN_LOCATION, "opening dependency file %s: %m", settings.deps_file.c_str());
            cpp_wrap_up(engine, nullptr);
            return false;
        }
    }
    cpp_wrap_up(engine, stream);
    if (stream != out && std::fclose(stream) != 0) {
        error_at(UNKNOWN_LOCATION, "closing dependency file %s: %m", settings.deps_file.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool preprocess_input(const pass_settings& settings, const option_values* values, std::FILE* out)
{
    line_map_set maps;
    line_map_set_init(&maps, BUILTINS_LOCATION);
    maps.allocation_size_hook = linemap_exact_allocation_size;
    global_line_maps = &maps;

    const cpp_language language = settings.assembler ? LANG_ASSEMBLER : settings.language;
    cpp_engine* engine = cpp_new_engine(language, nullptr, &maps);
    engine->on_diagnostic = report_through_diagnostics;
    std::deque<search_dir> directories;
    apply_options(engine, settings, values);
    set_search_chains(engine, settings.directories, directories);

    // With -M, -MM or -dM the text itself is not written.
    std::FILE* text_out = out;
    std::FILE* null_out = nullptr;
    if (settings.deps_instead_of_output || dumping(settings, 'M')) {
        null_out = std::fopen("/dev/null", "w");
        text_out = null_out;
    }
    bool written = text_out != nullptr;
    if (written) {
        output_lines lines(text_out, &maps, !values->x_P);
        token_output tokens(engine, lines, text_out);
        active = {&lines, &tokens, &settings, text_out, false, values->x_H != 0};
        install_hooks(engine, settings);
        cpp_after_options(engine);
        cpp_open_converters(engine);
        define_command_line_macros(engine, settings, values);
        // The engine reads standard input for the empty name.
        const char* main_name = settings.input == "-" ? "" : settings.input.c_str();
        if (cpp_open_main_file(engine, main_name, false)) {
            push_command_line_files(engine, settings);
            print_text(engine);
            lines.finish();
            if (dumping(settings, 'M'))
                cpp_forall_identifiers(engine, print_macro, out);
            written = write_dependencies(engine, settings, out);
        } else {
            written = false;
        }
        active = {};
        set_fatal_report_action(nullptr);
    }
    if (null_out)
        std::fclose(null_out);
    cpp_free_engine(engine);
    global_line_maps = nullptr;
    linemap_release(&maps);
    linemap_free_storage(&maps);
    return written;
}
