// preprocessor-client: preprocesses one file through the engine and writes
// the preprocessed text with line markers to standard output (or, with -M
// and -MM, the dependency rules instead), the diagnostics to standard
// error. Exit status 0, 1 when an error was reported, 2 for a bad command
// line.

#include "client_engine.h"
#include "client_options.h"
#include "client_reports.h"
#include "output_lines.h"
#include "text_modes.h"
#include "token_output.h"

#include "diagnostics/charset_conversion.h"
#include "diagnostics/line_map.h"
#include "preprocessor/engine.h"
#include "preprocessor/include_file.h"
#include "preprocessor/macros.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

output_lines* active_lines = nullptr;
token_output* active_tokens = nullptr;

void on_line_change(cpp_engine*, const pp_token* first, int collecting_args)
{
    // Tokens of a macro call spanning lines stay on the call's output line;
    // the end of the input starts no line.
    if (!collecting_args && first->kind != CPP_EOF)
        active_tokens->line_changed(first);
}

void on_file_change(cpp_engine*, const line_map* map) { active_lines->file_changed(map); }

// Writes a directive the engine hands to the client on a line of its own.
void start_directive_line(location_t location, const char* name)
{
    active_lines->move_to(location);
    active_lines->write_text(reinterpret_cast<const unsigned char*>(name), std::strlen(name), 0);
}

// Pragmas the engine does not know go to the output as they were written:
// the engine gives their tokens back, up to the end of the directive line.
void on_unknown_pragma(cpp_engine* engine, location_t location)
{
    start_directive_line(location, "#pragma");
    for (const pp_token* token = cpp_next_token(engine); token->kind != CPP_EOF; token = cpp_next_token(engine))
        active_tokens->print(token);
    active_lines->end_line();
}

void on_ident(cpp_engine*, location_t location, const pp_token* text)
{
    start_directive_line(location, "#ident");
    active_tokens->print(text);
    active_lines->end_line();
}

// A fixed time for the date and time built-ins, from SOURCE_DATE_EPOCH
// (seconds since 1970); -1 when it is not set or not a number.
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
void end_output_line()
{
    if (active_lines)
        active_lines->end_line();
}

void print_tokens(cpp_engine* engine)
{
    for (;;) {
        const pp_token* token = cpp_next_token(engine);
        if (token->kind == CPP_EOF)
            break;
        active_tokens->print(token);
    }
}

void install_hooks(cpp_engine* engine)
{
    cpp_callback_set* callbacks = cpp_get_callbacks(engine);
    callbacks->on_line_change = on_line_change;
    callbacks->on_file_change = on_file_change;
    callbacks->on_unknown_pragma = on_unknown_pragma;
    callbacks->on_ident = on_ident;
    callbacks->source_date_epoch = source_date_epoch;
}

// The whole text, in the mode the options chose.
void print_output(cpp_engine* engine, output_lines& lines, token_output& tokens)
{
    if (engine->options.directives_only)
        print_directives_only(engine, lines, tokens);
    else if (engine->options.traditional)
        print_traditional(engine, lines);
    else
        print_tokens(engine);
}

// The stream for the dependency rules: the -MF file or standard output.
std::FILE* open_dependency_stream(const client_options& options)
{
    if (options.deps_style == 0)
        return nullptr;
    if (options.deps_file.empty())
        return stdout;
    std::FILE* stream = std::fopen(options.deps_file.c_str(), "w");
    if (!stream)
        std::perror(options.deps_file.c_str());
    return stream;
}

int preprocess(cpp_engine* engine, const client_options& options, line_map_set& maps)
{
    // With -M and -MM the rules take the place of the text.
    std::FILE* out = options.deps_style == 0 ? stdout : std::fopen("/dev/null", "w");
    if (!out) {
        std::perror("/dev/null");
        return EXIT_FAILURE;
    }
    output_lines lines(out, &maps);
    token_output tokens(engine, lines, out);
    active_lines = &lines;
    active_tokens = &tokens;
    set_fatal_error_action(end_output_line);
    install_hooks(engine);
    cpp_after_options(engine);
    // The execution character sets are final now.
    cpp_open_converters(engine);
    define_client_macros(engine, options);

    const bool failed = !cpp_open_main_file(engine, options.main_file.c_str(), false);
    if (!failed) {
        if (!options.include.empty())
            cpp_push_command_line_include(engine, options.include.c_str());
        print_output(engine, lines, tokens);
    }

    std::FILE* deps_stream = failed ? nullptr : open_dependency_stream(options);
    bool written = !failed && (options.deps_style == 0 || deps_stream);
    cpp_wrap_up(engine, deps_stream);
    lines.finish();
    if (deps_stream && deps_stream != stdout && std::fclose(deps_stream) != 0) {
        std::perror(options.deps_file.c_str());
        written = false;
    }
    if (out != stdout)
        std::fclose(out);
    set_fatal_error_action(nullptr);
    active_lines = nullptr;
    active_tokens = nullptr;
    return written && !client_reported_errors() ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv)
{
    client_options options;
    if (!parse_client_options(argc, argv, options))
        return 2;

    line_map_set maps;
    line_map_set_init(&maps, BUILTINS_LOCATION);
    maps.allocation_size_hook = linemap_exact_allocation_size;
    // Short token ranges are packed into their locations, as a compiler
    // client does, instead of each taking an ad-hoc entry.
    maps.new_line_range_bits = 5;
    global_line_maps = &maps;

    search_dir_storage directories;
    cpp_engine* engine = cpp_new_engine(options.language, nullptr, &maps);
    engine->on_diagnostic = print_client_report;
    int status = 2;
    if (apply_client_options(engine, options, directories))
        status = preprocess(engine, options, maps);
    cpp_free_engine(engine);
    global_line_maps = nullptr;
    linemap_release(&maps);
    linemap_free_storage(&maps);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        status = EXIT_FAILURE;
    return status;
}
