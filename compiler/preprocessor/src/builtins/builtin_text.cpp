/*
 * Works out the text a built-in macro expands to, chosen by the kind stored in its node. File
 * names become quoted and escaped strings, and numeric answers go through builtin_number_text. The
 * answers depend on the engine's state at the moment of the call: the line maps, the current
 * buffer and whether a directive is being read. Client callbacks may rename files and answer the
 * feature tests.
 */
#include "builtins/builtin_texts.h"
#include "builtins/builtins.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "preprocessor/builtin_kind.h"
#include "preprocessor/include_file.h"
#include "preprocessor/pool_storage.h"
#include "support/filenames.h"

#include <cstring>

namespace {

constexpr const char* CHECK_SOURCE = "quenmar/macro";

// The client may show file names differently; not inside a directive.
const char* remapped_file_name(cpp_engine* engine, const char* name)
{
    const auto remap = cpp_internals(engine)->callbacks.remap_file_name;
    if (remap == nullptr || engine->in_directive)
        return name;
    // A null answer means the client has no other name to offer, so the given one stands.
    const char* remapped = remap(name);
    return remapped != nullptr ? remapped : name;
}

const unsigned char* quoted_file_name(cpp_engine* engine, const char* name)
{
    name = remapped_file_name(engine, name);
    const std::size_t length = std::strlen(name);
    // In the worst case each character gains a backslash, which takes 2 * length bytes; the other
    // 3 are the two quotes and the NUL. The name a"b has length 3, so 9 bytes are reserved and 7
    // are used.
    unsigned char* text = cpp_unaligned_alloc(engine, 2 * length + 3);
    unsigned char* end = text;
    *end++ = '"';
    end = quote_string_chars(end, reinterpret_cast<const unsigned char*>(name), length);
    *end++ = '"';
    *end = '\0';
    return text;
}

unsigned line_number(cpp_engine* engine, location_t location)
{
    // Inside nested macros the line is that of the outermost expansion point, not of the macro's
    // definition. Traditional mode ignores the location passed in.
    const line_map_set* maps = engine->line_maps;
    if (engine->options.traditional)
        location = maps->highest_line;
    else
        location = linemap_resolve_location(maps, location, RESOLVE_TO_EXPANSION_POINT, nullptr);
    return static_cast<unsigned>(linemap_expansion_point_line(maps, location));
}

const unsigned char* current_file_text(cpp_engine* engine, bool base_name_only)
{
    const line_map_set* maps = engine->line_maps;
    // The file is taken from the highest line reached so far, so no location is needed. A missing
    // name becomes an empty quoted string.
    const char* name = linemap_expansion_point_file(maps, maps->highest_line);
    if (name != nullptr && base_name_only)
        name = path_basename(name);
    return quoted_file_name(engine, name != nullptr ? name : "");
}

const unsigned char* base_file_text(cpp_engine* engine)
{
    // Asks the main file's record instead of the line maps, so being inside an included file does
    // not change the answer.
    const include_file* main_file = cpp_internals(engine)->main_file;
    const char* name = main_file != nullptr ? include_file_name(main_file) : nullptr;
    if (name == nullptr)
        internal_check_failed(CHECK_SOURCE, __LINE__, "_cpp_builtin_macro_text");
    return quoted_file_name(engine, name);
}

unsigned stdc_value(cpp_engine* engine)
{
    // With no current buffer the answer is 1, the same as for a buffer whose sysp is 0.
    const source_buffer* buffer = cpp_internals(engine)->buffer;
    return buffer != nullptr && buffer->sysp != 0 ? 0 : 1;
}

unsigned counter_value(cpp_engine* engine)
{
    if (engine->options.directives_only && engine->in_directive)
        cpp_report(engine, CPP_LEVEL_ERROR, "__COUNTER__ expanded inside directive with -fdirectives-only");
    // Each call uses up a number: with the counter at 0, two expansions give 0 and 1. The error
    // above does not stop the count.
    return cpp_internals(engine)->counter++;
}

// The client's feature tests read their operand themselves.
unsigned attribute_value(cpp_engine* engine, bool standard_c)
{
    // Without a callback the answer is 0, so a test in "#if" simply fails.
    const auto test = cpp_internals(engine)->callbacks.has_attribute;
    return test != nullptr ? static_cast<unsigned>(test(engine, standard_c)) : 0;
}

unsigned builtin_function_value(cpp_engine* engine)
{
    const auto test = cpp_internals(engine)->callbacks.has_builtin;
    return test != nullptr ? static_cast<unsigned>(test(engine)) : 0;
}

}  // namespace

const unsigned char* _cpp_builtin_macro_text(cpp_engine* engine, ident_node* node, location_t location)
{
    // Ask once per expansion: a second call would advance the counter again, and the include tests
    // read their operand from the token stream.
    switch (node->value.builtin) {
    case BUILTIN_LINE:
        return builtin_number_text(engine, line_number(engine, location));
    case BUILTIN_FILE:
        return current_file_text(engine, false);
    case BUILTIN_FILE_NAME:
        return current_file_text(engine, true);
    case BUILTIN_BASE_FILE:
        return base_file_text(engine);
    case BUILTIN_INCLUDE_LEVEL:
        // The depth counts the main file as 1 but the level starts at 0: in a file included from
        // the main file, depth 2 gives the text 1.
        return builtin_number_text(engine, engine->line_maps->depth - 1);
    case BUILTIN_DATE:
    case BUILTIN_TIME:
        warn_date_time_builtin(engine, node);
        return date_time_text(engine, node->value.builtin == BUILTIN_DATE);
    case BUILTIN_STDC:
        return builtin_number_text(engine, stdc_value(engine));
    case BUILTIN_TIMESTAMP:
        warn_date_time_builtin(engine, node);
        return timestamp_text(engine);
    case BUILTIN_COUNTER:
        return builtin_number_text(engine, counter_value(engine));
    case BUILTIN_HAS_ATTRIBUTE:
        return builtin_number_text(engine, attribute_value(engine, false));
    case BUILTIN_HAS_C_ATTRIBUTE:
        return builtin_number_text(engine, attribute_value(engine, true));
    case BUILTIN_HAS_BUILTIN:
        return builtin_number_text(engine, builtin_function_value(engine));
    case BUILTIN_HAS_INCLUDE:
    case BUILTIN_HAS_INCLUDE_NEXT:
        return builtin_number_text(engine,
                                   has_include_value(engine, node, node->value.builtin == BUILTIN_HAS_INCLUDE_NEXT));
    default:
        // An unknown kind still yields a number, so the caller has a token to scan.
        cpp_report(engine, CPP_LEVEL_INTERNAL, "invalid built-in macro \"%s\"", node_name(node));
        return builtin_number_text(engine, 1);
    }
}
