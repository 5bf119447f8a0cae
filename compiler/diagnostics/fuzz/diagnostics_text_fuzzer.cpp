// Fuzzes the diagnostics' handling of outside text and of location numbers:
// colour settings, quoted bytes, identifiers, message text, and line maps
// driven by a stream of operations with every query on the results.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "diagnostics/color.h"
#include "diagnostics/line_map.h"
#include "diagnostics/localization.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/pretty_printer.h"

namespace {

// Puts the text in the environment variable, applies the settings and looks up several colour
// names. The variable receives only the bytes before the first NUL, as c_str() is read up to
// there.
void fuzz_colors(const std::string& text)
{
    setenv("TOV_COLORS", text.c_str(), 1);
    apply_color_settings();
    for (const char* name : {"error", "warning", "note", "locus", "quote", "type-diff"})
        color_start(true, name);
}

void fuzz_quoting(const std::string& text)
{
    // Line widths from 0 to 39 follow from the input length.
    pp_context printer(int(text.size() % 40));
    pp_replace_prefix(&printer, nullptr);
    // This call receives the length and so covers embedded NUL bytes, while the next one stops at
    // the first of them.
    pp_put_quoted_text(&printer, text.data(), ptrdiff_t(text.size()));
    pp_put_string(&printer, text.c_str());
    pp_buffered_text(&printer);
    const char* converted = identifier_to_locale_text(text.c_str());
    // The conversion may hand back its argument unchanged. Only a different pointer is a heap
    // buffer to free.
    if (converted != text.c_str())
        std::free(const_cast<char*>(converted));
}

// A format of literal text, literal directives and at most four %s or %qs.
void fuzz_format(const std::string& text)
{
    static const char* const literal[] = {"%%", "%<", "%>", "%'", "%R", "%}", "%s", "%qs"};
    std::string format;
    int strings = 0;
    for (char c : text) {
        if (c != '%') {
            format += c;
            continue;
        }
        // The length built so far picks the directive, so no raw percent sign from the input
        // reaches the format. For the text "ab%" the length is 2 and the choice is %>.
        const char* directive = literal[unsigned(format.size()) % 8];
        if (directive[1] == 's' || directive[1] == 'q') {
            // Only four string arguments are passed below, and a fifth string directive would read
            // beyond them.
            if (strings == 4)
                continue;
            strings++;
        }
        format += directive;
    }
    if (format.size() > 4000)
        return;
    pp_context printer;
    printer.show_color = !text.empty() && text[0] & 1;
    pp_format_and_put(&printer, format.c_str(), "a", "\x01", "\xc3\xa9", "");
    pp_buffered_text(&printer);
}

// Runs pairs of an operation byte and an argument byte against one set of maps, and queries the
// results after each pair. Needs at least one byte of data, as data[0] sets the range bits before
// the pairs begin at index 1.
void fuzz_line_maps(const uint8_t* data, size_t size)
{
    line_map_set set;
    line_map_set_init(&set, BUILTINS_LOCATION);
    set.allocation_size_hook = linemap_exact_allocation_size;
    set.new_line_range_bits = data[0] % 6;
    // The expansion calls at the end of the loop take no set and work on this global one.
    global_line_maps = &set;
    linemap_add_ordinary_map(&set, LC_ENTER, 0, "main.c", 1);
    // Holds the last 64 locations made, with new ones replacing the oldest. Unfilled places are
    // location 0, so queries run on that too.
    location_t seen[64] = {};
    unsigned count = 0;
    uint32_t line = 1;
    auto remember = [&](location_t loc) { seen[count++ % 64] = loc; };
    for (size_t i = 1; i + 1 < size; i += 2) {
        const uint8_t op = data[i];
        const uint8_t arg = data[i + 1];
        const location_t a = seen[arg % 64];
        // Selects a second, usually different location from the same byte: 200 gives index 8 for a
        // and 25 for b.
        const location_t b = seen[(arg / 8) % 64];
        switch (op % 10) {
        case 0:
            remember(linemap_begin_line(&set, line += arg % 20, arg * 20u));
            break;
        case 1:
            remember(linemap_column_location(&set, arg * 3u));
            break;
        case 2:
            linemap_add_ordinary_map(&set, LC_ENTER, arg & 1, "inc.h", 1);
            line = 1;
            break;
        case 3:
            linemap_add_ordinary_map(&set, LC_LEAVE, 0, nullptr, 0);
            break;
        case 4: {
            const macro_line_map* map = linemap_add_macro_map(&set, nullptr, a, 1 + arg % 4);
            // No map may be returned, and then there is nothing to record. The remainder keeps the
            // token index below the map's count.
            if (map)
                remember(linemap_record_macro_token(map, arg % map->token_count, a, b));
            break;
        }
        case 5:
            remember(linemap_combine_adhoc_location(&set, a, {a, b}, nullptr, arg % 3));
            break;
        case 6:
            // Offsets run from -4 to 4, so moves go both ways.
            remember(linemap_offset_location(&set, a, arg % 9 - 4));
            break;
        case 7: {
            // Jumps towards the end of the ordinary locations, never past the
            // value at which the maps pin an exhausted set.
            const uint64_t raised = uint64_t(set.highest_location) + (uint64_t(arg) << 20);
            set.highest_location = set.highest_line = raised > 0x6fffffff ? 0x6fffffff : uint32_t(raised);
            break;
        }
        default:
            break;
        }
        linemap_location_range(&set, a);
        linemap_strip_range(&set, a);
        linemap_in_system_header(&set, a);
        linemap_token_from_macro_body(&set, a);
        linemap_expansion_point_line(&set, a);
        // Two macro locations are compared only if they resolve to different expansion points.
        // Pairs with at least one location outside a macro are always compared.
        if (!linemap_is_macro_location(&set, a) || !linemap_is_macro_location(&set, b) ||
            linemap_resolve_location(&set, a, RESOLVE_TO_EXPANSION_POINT, nullptr) !=
                linemap_resolve_location(&set, b, RESOLVE_TO_EXPANSION_POINT, nullptr))
            linemap_compare_locations(&set, a, b);
        for (location_aspect aspect : {ASPECT_CARET, ASPECT_START, ASPECT_FINISH})
            linemap_client_expand_location(a, aspect);
        location_expand(b);
    }
    // The set is a local variable, so the global pointer is cleared before its storage goes away.
    global_line_maps = nullptr;
    linemap_release(&set);
    linemap_free_storage(&set);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One byte selects the target and at least one more must remain as its input.
    if (size < 2)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0:
        fuzz_colors(text);
        break;
    case 1:
        fuzz_quoting(text);
        break;
    case 2:
        fuzz_format(text);
        break;
    case 3:
        // Receives the whole input, selector included, because it reads its settings from the
        // first byte.
        fuzz_line_maps(data, size);
        break;
    }
    return 0;
}
