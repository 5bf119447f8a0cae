#include "builtins/builtins.h"
#include "pragmas/pragmas.h"

#include "buffers/buffers.h"
#include "diagnostics/cpp_diagnostics.h"
#include "lines/source_lines.h"
#include "macros/macro_expansion.h"
#include "preprocessor/builtin_kind.h"
#include "preprocessor/lexer.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_stream.h"
#include "support/alloc_or_exit.h"

#include <cstring>

namespace {

// The one token of a built-in's expansion, handed out from a context of its
// own: with a macro map when the surrounding context tracks locations.
void push_expansion_token(cpp_engine* engine, ident_node* node, const pp_token* token, location_t location)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (!context_tracks_locations(in->context)) {
        push_token_context(engine, nullptr, token, 1);
        return;
    }
    line_map_set* maps = engine->line_maps;
    const macro_line_map* map = linemap_add_macro_map(maps, node, location, 1);
    // The tracked context needs two parallel arrays, one of token pointers and one of locations,
    // each with room for a single entry here.
    pool_buffer* storage = cpp_get_pool_buffer(engine, sizeof(const pp_token*));
    auto* locations = static_cast<location_t*>(malloc_or_exit(sizeof(location_t)));
    const location_t builtin_location = maps->builtin_token_location;
    tokens_buff_add_token(storage, locations, token, builtin_location, builtin_location, map, 0);
    push_tracked_context(engine, node, storage, locations, reinterpret_cast<const pp_token**>(storage->base), 1);
}

}  // namespace

int expand_builtin_macro(cpp_engine* engine, ident_node* node, location_t location, location_t expansion_location)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (node->value.builtin == BUILTIN_PRAGMA) {
        if (engine->in_directive || in->state.ignore_pragma_operator)
            return 0;
        return handle_pragma_operator(engine, location) ? 1 : 0;
    }

    // The text has to be computed before the push below: __STDC__ and __TIMESTAMP__ look at the
    // current buffer, which the temporary one would hide.
    const unsigned char* text = _cpp_builtin_macro_text(engine, node, expansion_location);
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(text));
    // The buffer ends at the newline; popping it frees the copy.
    auto* copy = static_cast<unsigned char*>(malloc_or_exit(length + 1));
    // For the text 42 the length is 2 and the copy holds 3 bytes, the newline standing where the
    // NUL was.
    std::memcpy(copy, text, length);
    copy[length] = '\n';
    source_buffer* buffer = push_source_buffer(engine, copy, length, true);
    buffer->to_free = copy;
    _cpp_normalize_line(engine);
    engine->cur_token = cpp_temp_token(engine);
    pp_token* token = _cpp_scan_token(engine);
    // The scanned position lies in the temporary buffer, so the location of the expansion replaces
    // it.
    token->location = location;
    push_expansion_token(engine, node, token, location);
    // A single token must use up the whole text. The test needs the buffer, so it comes before the
    // pop.
    if (buffer->cur != buffer->rlimit)
        cpp_report(engine, CPP_LEVEL_INTERNAL, "invalid built-in macro \"%s\"", node_name(node));
    pop_source_buffer(engine);
    return 1;
}
