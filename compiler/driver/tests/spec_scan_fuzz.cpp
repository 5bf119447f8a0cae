// Fuzz target: the scanners that read spec texts, multilib texts and
// configured paths without an error exit (switch validation, the used-switch
// matcher over multilib options and defaults, prefix translation).
// Input: a path on the first line, then a text used as spec and multilib text,
// whose blank-separated words are also saved as switches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/multilib.h"
#include "driver/named_spec.h"
#include "driver/search_path.h"
#include "driver/switch_table.h"
#include "driver/switch_validation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string::npos)
        return 0;
    std::size_t newline = input.find('\n');
    std::string path = input.substr(0, newline);
    std::string text = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    std::free(relocate_path(path.c_str(), "TOV"));
    std::free(relocate_path(path.c_str(), nullptr));

    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size() && words.size() < 16;) {
        std::size_t end = text.find_first_of(" \t\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            words.push_back("-" + text.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& word : words)
        record_switch(word.c_str(), 0, nullptr, false, word.size() % 2 == 0);

    define_spec("fuzzed", text.c_str(), words.size() % 2 == 0);
    define_spec("multilib_options", text.c_str(), false);
    define_spec("multilib_defaults", text.c_str(), false);
    validate_all_switches();
    mark_referenced_switches(text.c_str(), false, false);
    used_switch_matcher matcher;
    for (const std::string& word : words)
        matcher.is_used(word.c_str() + 1, word.size() - 1);
    matcher.release();

    clear_switch_table(current_switches);
    reset_multilib_state();
    reset_named_specs();
    return 0;
}
