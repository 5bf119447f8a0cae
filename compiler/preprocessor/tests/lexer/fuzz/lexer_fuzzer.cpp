// Fuzzes the direct lexer: the first two bytes choose the language and the
// lexer's switches, the rest is the source text. Every token is spelled.

#include "buffers/buffers.h"
#include "preprocessor/engine.h"
#include "preprocessor/lexer.h"
#include "preprocessor/token_spelling.h"
#include "token_stream/token_stream.h"

#include "diagnostics/line_map.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool ignore_report(cpp_engine*, cpp_diagnostic_level, cpp_warning_reason, annotated_location*, const char*, va_list*)
{
    return true;
}

// Switches share bits, so they do not vary independently. With 0x28, warn_bad_utf8 is 2, pedantic
// 1, bidi_level 2 and fallthrough_level 1, and the other switches taken from bits are 0.
void apply_switches(cpp_engine* engine, std::uint8_t bits)
{
    cpp_option_set& options = engine->options;
    engine_state& state = cpp_internals(engine)->state;
    state.keep_comments = bits & 1;
    state.angle_headers_ok = (bits >> 1) & 1;
    options.warn_bad_utf8 = (bits >> 2) & 3;
    options.pedantic = (bits >> 3) & 1;
    options.bidi_level = static_cast<unsigned char>((bits >> 4) & 7);
    options.fallthrough_level = static_cast<unsigned char>((bits >> 5) & 7);
    options.warn_nested_comment = 1;
    options.warn_trigraphs = (bits >> 7) & 1;
    options.normalization_level = bits & 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Two bytes are enough: the source text is then empty but still goes through the lexer.
    if (size < 2)
        return 0;
    line_map_set maps{};
    line_map_set_init(&maps, 1);
    // Set before the first map is added, since adding one allocates.
    maps.allocation_size_hook = linemap_exact_allocation_size;
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, "fuzz.c", 1);
    linemap_begin_line(&maps, 1, 100);

    // The remainder keeps the value within the enumeration whatever the byte is.
    const auto language = static_cast<cpp_language>(data[0] % CPP_LANGUAGE_COUNT);
    cpp_engine* engine = cpp_new_engine(language, nullptr, &maps);
    engine->on_diagnostic = ignore_report;
    cpp_after_options(engine);
    // Applied after cpp_after_options, so that the switches have the last word.
    apply_switches(engine, data[1]);

    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    // Taken before the newline is added: the newline lies just past the end of the buffer and is
    // not part of its length.
    const std::size_t length = text.size();
    text += '\n';
    push_source_buffer(engine, reinterpret_cast<const unsigned char*>(text.data()), length, false);

    // The limit bounds the work for one input even if CPP_EOF does not come.
    for (int count = 0; count < 100000; ++count) {
        const pp_token* token = next_lexed_token(engine);
        if (token->kind == CPP_EOF)
            break;
        if (cpp_token_spelling_category(token->kind) != SPELL_NONE) {
            cpp_token_text(engine, token);
            // The spelling for a string fits the length bound exactly.
            std::vector<unsigned char> room(cpp_token_length(token));
            cpp_write_token_spelling(engine, token, room.data(), true);
        }
    }

    // The engine was given a pointer to the maps, so it goes first.
    cpp_free_engine(engine);
    linemap_release(&maps);
    linemap_free_storage(&maps);
    return 0;
}
