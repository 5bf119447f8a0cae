// Fuzzes whole translation units: directives, macro definitions and calls,
// conditional expressions and includes, in token, traditional and
// directives-only processing.
//
// Input: one byte of settings (bits 0-1 the mode, 2 kept comments,
// 3 pedantic, 4 no expansion tracking, 5-7 the language), then the main
// file; "\n----\n" starts the next file of the set "a.h", "b.h", "c.h",
// which the main file and each other may include. The set is written to a
// directory of this process's own.

#include "preprocessor/directives_only.h"
#include "preprocessor/engine.h"
#include "preprocessor/include_file.h"
#include "preprocessor/macros.h"
#include "preprocessor/token_spelling.h"
#include "preprocessor/token_stream.h"
#include "preprocessor/traditional.h"

#include "diagnostics/charset_conversion.h"
#include "diagnostics/line_map.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

constexpr const char* FILE_NAMES[] = {"main.c", "a.h", "b.h", "c.h"};
constexpr std::string_view FILE_SEPARATOR = "\n----\n";
constexpr cpp_language LANGUAGES[] = {LANG_VAM_C17,   LANG_ISO_C99,   LANG_ISO_C89, LANG_VAM_C89,
                                      LANG_ISO_CXX11, LANG_ISO_CXX20, LANG_VAM_C17, LANG_ASSEMBLER};
// Bounds on the work of one input: macros may expand without end in
// effect (a definition using its name twice per level).
constexpr int MAX_TOKENS = 200000;
constexpr int MAX_LINES = 20000;

enum class mode {
    tokens,
    tokens_with_lookahead,
    traditional,
    directives_only
};

bool ignore_report(cpp_engine*, cpp_diagnostic_level, cpp_warning_reason, annotated_location*, const char*, va_list*)
{
    return true;
}

void ignore_dironly_task(cpp_engine*, dironly_task, void*, ...) {}

// The process's directory for the file set, removed at exit (the removal
// is registered after the path exists, so it runs before the path is gone).
const std::filesystem::path& set_directory()
{
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pp-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return std::filesystem::path(pattern);
    }();
    static const bool removal_registered = std::atexit([] { std::filesystem::remove_all(directory); }) == 0;
    (void)removal_registered;
    return directory;
}

// Writes every file of the set, empty where the input has no part for it.
void write_file_set(std::string_view text)
{
    for (const char* name : FILE_NAMES) {
        const std::size_t end = text.find(FILE_SEPARATOR);
        const std::string_view part = text.substr(0, end);
        std::ofstream(set_directory() / name, std::ios::binary | std::ios::trunc)
            .write(part.data(), static_cast<std::streamsize>(part.size()));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + FILE_SEPARATOR.size());
    }
}

void read_tokens(cpp_engine* engine, bool look_ahead)
{
    for (int count = 0; count < MAX_TOKENS; ++count) {
        const pp_token* token = cpp_next_token(engine);
        if (token->kind == CPP_EOF)
            break;
        if (cpp_token_spelling_category(token->kind) != SPELL_NONE)
            cpp_token_text(engine, token);
        if (look_ahead && count % 7 == 0)
            cpp_look_ahead(engine, count % 3);
    }
}

void read_traditional_lines(cpp_engine* engine)
{
    for (int count = 0; count < MAX_LINES && trad_read_line(engine); ++count) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t settings = data[0];
    write_file_set(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    line_map_set maps{};
    line_map_set_init(&maps, BUILTINS_LOCATION);
    maps.allocation_size_hook = linemap_exact_allocation_size;
    cpp_engine* engine = cpp_new_engine(LANGUAGES[settings >> 5], nullptr, &maps);
    engine->on_diagnostic = ignore_report;

    const auto chosen = static_cast<mode>(settings & 3);
    cpp_option_set& options = engine->options;
    options.traditional = chosen == mode::traditional;
    options.directives_only = chosen == mode::directives_only;
    options.drop_comments = (settings & 4) == 0;
    options.pedantic = (settings >> 3) & 1;
    if (settings & 16)
        options.track_expansion = 0;
    options.max_include_depth = 20;
    const std::string directory = set_directory().string();
    search_dir chain{};
    chain.name = directory.c_str();
    chain.length = static_cast<std::uint32_t>(directory.size());
    cpp_set_search_chains(engine, &chain, &chain, false);
    cpp_after_options(engine);
    cpp_open_converters(engine);
    cpp_define_builtins(engine, 1);

    const std::string main_file = (set_directory() / FILE_NAMES[0]).string();
    if (cpp_open_main_file(engine, main_file.c_str(), false) != nullptr) {
        switch (chosen) {
        case mode::tokens:
        case mode::tokens_with_lookahead:
            read_tokens(engine, chosen == mode::tokens_with_lookahead);
            break;
        case mode::traditional:
            read_traditional_lines(engine);
            break;
        case mode::directives_only:
            cpp_directive_only_process(engine, nullptr, ignore_dironly_task);
            break;
        }
        cpp_wrap_up(engine, nullptr);
    }
    cpp_free_engine(engine);
    linemap_release(&maps);
    linemap_free_storage(&maps);
    return 0;
}
