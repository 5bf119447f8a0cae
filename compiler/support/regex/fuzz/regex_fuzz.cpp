// Fuzz target: compiles the input as a pattern under varied options and
// searches the rest of the input with it.
//
// Layout: byte 0 picks the entry point and flags, bytes 1-3 the syntax
// options, then the pattern up to the first NUL, then the subject.
//
// Patterns and subjects stay short: each call's work budget grows with the
// subject, so a short subject keeps every input fast.
#include "support/regex.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t longest_pattern = 32;
constexpr std::size_t longest_subject = 32;

void search_with_registers(regex_pattern& pattern, const std::string& subject)
{
    match_registers registers{};
    const int size = static_cast<int>(subject.size());
    regex_search(&pattern, subject.data(), size, 0, size, &registers);
    regex_search(&pattern, subject.data(), size, size, -size, &registers);
    regex_match_at(&pattern, subject.data(), size, 0, &registers);
    const int half = size / 2;
    regex_search_two(&pattern, subject.data(), half, subject.data() + half, size - half, 0, size, &registers, size);
    std::free(registers.starts);
    std::free(registers.ends);
}

void fuzz_posix(int flags, const std::string& pattern_text, const std::string& subject)
{
    regex_pattern pattern{};
    if (regex_pattern_compile(&pattern, pattern_text.c_str(), flags) != REG_OK)
        return;
    match_offsets offsets[12];
    regex_pattern_match(&pattern, subject.c_str(), 12, offsets, flags >> 4);
    regex_pattern_match(&pattern, subject.c_str(), 0, nullptr, 0);
    regex_pattern_free(&pattern);
}

void fuzz_with_syntax(std::uint64_t syntax, bool folding, const std::string& pattern_text, const std::string& subject)
{
    regex_set_syntax(syntax);
    regex_pattern pattern{};
    unsigned char map[256];
    unsigned char fold[256];
    for (int c = 0; c < 256; ++c)
        fold[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    pattern.first_byte_map = map;
    pattern.byte_map = folding ? fold : nullptr;
    if (regex_compile_with_syntax(pattern_text.data(), pattern_text.size(), &pattern) == nullptr)
        search_with_registers(pattern, subject);
    std::free(pattern.automaton);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int selector = data[0];
    const std::uint64_t syntax = data[1] | (data[2] << 8) | (static_cast<std::uint64_t>(data[3]) << 16);
    const char* rest = reinterpret_cast<const char*>(data + 4);
    const std::size_t rest_size = size - 4;
    const void* nul = std::memchr(rest, 0, rest_size);
    const std::size_t pattern_size = nul != nullptr ? static_cast<const char*>(nul) - rest : rest_size;
    const std::string pattern_text(rest, pattern_size);
    if (pattern_size > longest_pattern || rest_size - pattern_size > longest_subject + 1)
        return 0;
    const std::string subject =
        pattern_size < rest_size ? std::string(rest + pattern_size + 1, rest_size - pattern_size - 1) : std::string();

    if (selector & 0x80)
        fuzz_with_syntax(syntax, selector & 0x40, pattern_text, subject);
    else
        fuzz_posix(selector & 0x3F, pattern_text, subject);
    return 0;
}
