// "#include", "#import" and "#include_next".

#include "directives/directives.h"

#include "buffers/buffers.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "files/files.h"

#include <cstdlib>

namespace {

// Shared body of the three include directives, with kind passed on to push_include. The name and
// the comment array are owned here and freed at the end, so an on_include hook that needs them
// later must copy them.
void run_include_directive(cpp_engine* engine, include_kind kind)
{
    cpp_engine_internals* in = cpp_internals(engine);
    engine->in_directive = 2;  // the lexer counts the line even when it is the file's last
    // start_directive has turned comments off; they must come back before the operand is read, or
    // there would be none to collect for on_include.
    in->state.keep_comments = !engine->options.drop_comments;

    bool angled = false;
    const pp_token** comments = nullptr;
    location_t location = 0;
    char* name = read_header_operand(engine, &angled, &comments, &location);
    // The error is already reported and comments is still null, so nothing is left to free.
    if (name == nullptr)
        return;

    const char* directive_name = in->directive->name;
    // With a maximum of 200, an include at depth 199 goes ahead and one at depth 200 stops all
    // input.
    const unsigned depth = engine->line_maps->depth;
    const unsigned maximum = engine->options.max_include_depth;
    if (*name == '\0') {
        cpp_report_at(engine, CPP_LEVEL_ERROR, location, "empty filename in #%s", directive_name);
    } else if (depth >= maximum) {
        cpp_report(engine, CPP_LEVEL_ERROR,
                   "#include nested depth %u exceeds maximum of %u (use -fmax-include-depth=DEPTH to increase the "
                   "maximum)",
                   depth, maximum);
        // Going on would retry every include at the limit: a file including
        // itself twice would take 2^depth entries.
        stop_all_input(engine);
    } else {
        // The operand may have come out of a macro, whose contexts must be popped before the new
        // file becomes the input.
        skip_rest_of_line(engine);
        if (in->callbacks.on_include)
            in->callbacks.on_include(engine, engine->directive_location,
                                     reinterpret_cast<const unsigned char*>(directive_name), name, angled, comments);
        push_include(engine, name, angled, kind, location);
    }
    std::free(name);
    std::free(comments);
}

}  // namespace

bool in_main_source_file(cpp_engine* engine)
{
    // The buffer is tested for null before its file is read.
    const cpp_engine_internals* in = cpp_internals(engine);
    return engine->options.main_search == 0 && in->buffer != nullptr && in->buffer->file == in->main_file;
}

void directive_include(cpp_engine* engine) { run_include_directive(engine, INC_INCLUDE); }

void directive_import(cpp_engine* engine) { run_include_directive(engine, INC_IMPORT); }

void directive_include_next(cpp_engine* engine)
{
    include_kind kind = INC_INCLUDE_NEXT;
    if (in_main_source_file(engine)) {
        cpp_report(engine, CPP_LEVEL_WARNING, "#include_next in primary source file");
        // The main file was not found through a search chain, so there is no place in one to go on
        // from. Messages still name the directive as written.
        kind = INC_INCLUDE;
    }
    run_include_directive(engine, kind);
}
