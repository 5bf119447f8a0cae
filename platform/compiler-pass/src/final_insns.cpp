// Filtering an assembler text for -fdump-final-insns.

#include "final_insns.h"

#include <regex>
#include <sstream>

namespace {

// Reduces an assembler text line by line: comments and outer blanks are cut, then empty lines,
// debug sections, debug directives and debug labels are dropped, and the rest is joined with
// newlines. The only state carried between lines is whether the current section is a debug one.
const std::regex debug_section(R"(\.section\s+"?\.debug_.*)");
const std::regex debug_directive(R"(\.(file|loc|cfi_sections)\b.*)");
const std::regex debug_label(
    R"(\.L(tmp|func_begin|func_end|info_string|debug|cu_begin|line_table|names|str_off|addr|section_)\w*:.*)");

std::string trimmed(const std::string& line)
{
    const std::string code = line.substr(0, line.find("//"));
    const std::size_t first = code.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return code.substr(first, code.find_last_not_of(" \t\r") - first + 1);
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::string final_insns(const std::string& assembly)
{
    std::istringstream in(assembly);
    std::string kept;
    bool in_debug_section = false;
    for (std::string line; std::getline(in, line);) {
        const std::string text = trimmed(line);
        if (text.empty())
            continue;
        // Only a section switch changes the state, so a debug section lasts until the next one;
        // ".text" clears the flag before the test below and is itself kept.
        if (starts_with(text, ".section") || starts_with(text, ".text") || starts_with(text, ".data") ||
            starts_with(text, ".bss"))
            in_debug_section = std::regex_match(text, debug_section);
        if (in_debug_section || std::regex_match(text, debug_directive) || std::regex_match(text, debug_label))
            continue;
        kept += text + "\n";
    }
    return kept;
}
