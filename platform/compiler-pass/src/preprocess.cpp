// The engine's hooks for the output and the run over one input.

#include "preprocess.h"

#include "engine_reports.h"
#include "engine_setup.h"
#include "output_lines.h"
#include "prefix_maps.h"
#include "target_setup.h"
#include "text_modes.h"
#include "token_output.h"

#include "diagnostics/charset_conversion.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/line_map.h"
#include "options/option_values.h"
#include "options/spelling_distance.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/macros.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The engine's hooks reach the output through these while one input runs.
struct output_state {
    output_lines* lines = nullptr;
    token_output* tokens = nullptr;
    const pass_settings* settings = nullptr;
    std::FILE* out = nullptr;
    bool discarding = false;    // -imacros files write nothing
    bool list_headers = false;  // -H
    bool origins = false;       // the tokens' origins are recorded
};
output_state active;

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
    active.tokens->start_directive(location, "#pragma");
    for (const pp_token& token : tokens)
        active.tokens->print(&token);
    active.lines->end_line();
}

void on_ident(cpp_engine*, location_t location, const pp_token* text)
{
    if (active.discarding)
        return;
    active.tokens->start_directive(location, "#ident");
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
    if (active.settings->dumps('N'))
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

// SOURCE_DATE_EPOCH fixes the time of __DATE__ and __TIME__: seconds since
// 1970 up to the end of year 9999. Unset or empty: the current time.
std::time_t source_date_epoch(cpp_engine*)
{
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text)
        return -1;
    constexpr long long latest = 253402300799;
    long long seconds = 0;
    for (const char* digit = text; *digit; ++digit) {
        if (*digit < '0' || *digit > '9' || seconds > latest / 10) {
            seconds = -1;
            break;
        }
        seconds = seconds * 10 + (*digit - '0');
    }
    if (seconds < 0 || seconds > latest) {
        error_at(UNKNOWN_LOCATION,
                 "environment variable %qs must expand to a non-negative integer less than or "
                 "equal to 253402300799",
                 "SOURCE_DATE_EPOCH");
        return -1;
    }
    return static_cast<std::time_t>(seconds);
}

// The text written so far stays whole when a fatal error ends the program.
void end_output()
{
    if (active.lines)
        active.lines->end_line();
    std::fflush(active.out);
}

void keep_definitions(cpp_engine* engine)
{
    cpp_callback_set* callbacks = cpp_get_callbacks(engine);
    callbacks->on_define = on_define;
    callbacks->on_undef = on_undef;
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
    if (have_macro_prefix_maps())
        callbacks->remap_file_name = remap_macro_file_name;
    if (settings.dumps('D') || settings.dumps('N'))
        keep_definitions(engine);
    if (settings.dumps('I'))
        callbacks->on_include = on_include;
    install_feature_tests(engine);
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

// The tokens with their virtual locations, which tell the tokens of macro
// expansions from the others.
void print_tokens_with_origins(cpp_engine* engine)
{
    location_t location = 0;
    for (const pp_token* token = cpp_next_token_with_location(engine, &location); token->kind != CPP_EOF;
         token = cpp_next_token_with_location(engine, &location))
        active.tokens->print(token, location);
}

void print_text(cpp_engine* engine)
{
    if (engine->options.directives_only)
        print_directives_only(engine, *active.lines, *active.tokens);
    else if (engine->options.traditional)
        print_traditional(engine, *active.lines);
    else if (active.origins)
        print_tokens_with_origins(engine);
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

namespace {

// The engine and the line maps of the input read. The diagnostic engine's
// logs name the files and locations they hold until it is finished.
struct preprocessor_state {
    line_map_set maps;
    cpp_engine* engine = nullptr;
};
preprocessor_state kept;

}  // namespace

void release_preprocessor()
{
    if (!kept.engine)
        return;
    cpp_free_engine(kept.engine);
    kept.engine = nullptr;
    global_line_maps = nullptr;
    linemap_release(&kept.maps);
    linemap_free_storage(&kept.maps);
}

bool preprocess_input(const pass_settings& settings, const option_values* values, std::FILE* out,
                      token_origins* origins)
{
    release_preprocessor();
    // The stack the driver gives its passes, also when the pass runs on its
    // own: nested macro invocations take some at every level.
    raise_stack_limit(64UL * 1024 * 1024);
    line_map_set& maps = kept.maps;
    line_map_set_init(&maps, BUILTINS_LOCATION);
    maps.allocation_size_hook = linemap_exact_allocation_size;
    // Token ranges of up to 15 columns packed into their locations; longer
    // ones take an ad-hoc entry. Every line takes 2^(column bits + range
    // bits) locations, and ranges stop being packed once they pass
    // 0x50000000: with 5 range bits a file of 300,000 lines (one
    // amalgamated library) gets there, and every token after that needs an
    // ad-hoc entry.
    maps.new_line_range_bits = 4;
    global_line_maps = &maps;

    const cpp_language language = settings.assembler ? LANG_ASSEMBLER : settings.language;
    cpp_engine* engine = cpp_new_engine(language, nullptr, &maps);
    kept.engine = engine;
    engine->on_diagnostic = report_through_diagnostics;
    std::deque<search_dir> directories;
    apply_options(engine, settings, values);
    set_search_chains(engine, settings.directories, directories, values->x_v != 0);

    // With -M, -MM or -dM the text itself is not written.
    std::FILE* text_out = out;
    std::FILE* null_out = nullptr;
    if (settings.deps_instead_of_output || settings.dumps('M')) {
        null_out = std::fopen("/dev/null", "w");
        text_out = null_out;
    }
    bool written = text_out != nullptr;
    if (written) {
        output_lines lines(text_out, &maps, !values->x_P);
        token_output tokens(engine, lines, text_out);
        // Text passed through as it is has no token origins.
        const bool with_origins = origins && !engine->options.directives_only && !engine->options.traditional;
        tokens.record_origins(with_origins ? origins : nullptr);
        active = {&lines, &tokens, &settings, text_out, false, values->x_H != 0, with_origins};
        install_hooks(engine, settings);
        cpp_after_options(engine);
        cpp_open_converters(engine);
        define_predefined_macros(engine, settings, values);
        // Directives-only output keeps the definitions of the command line
        // and the text, so that compiling it expands them; the compiler
        // reading it has the predefined macros of its own.
        if (engine->options.directives_only)
            keep_definitions(engine);
        define_command_line_macros(engine, settings);
        // The engine reads standard input for the empty name.
        const char* main_name = settings.input == "-" ? "" : settings.input.c_str();
        if (cpp_open_main_file(engine, main_name, false)) {
            push_command_line_files(engine, settings);
            print_text(engine);
            lines.finish();
            if (settings.dumps('M'))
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
    return written;
}
