// Compiles and runs random patterns: the first byte chooses flags and the
// locale, then come the pattern and, after a NUL byte, the subject.
#include "fileutils/pattern.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void run_posix(const std::string& pattern, const std::string& subject, unsigned flags)
{
    pattern_buffer buffer{};
    // The low four bits are compile flags and the next two are match flags: 0x53 gives 3 and 1,
    // and its bit 0x40 selects the locale.
    const int cflags = static_cast<int>(flags & 0xF);
    if (pattern_compile(&buffer, pattern.c_str(), cflags) != 0)
        return;
    // One span for the whole match, one for each group and one spare, so the matcher also has to
    // deal with a span past the last group.
    std::vector<match_span> spans(buffer.re_nsub + 2);
    const int eflags = static_cast<int>((flags >> 4) & 3);
    pattern_exec(&buffer, subject.c_str(), spans.size(), spans.data(), eflags);
    pattern_exec(&buffer, subject.c_str(), 0, nullptr, eflags);
    pattern_free(&buffer);
}

void run_extended(const std::string& pattern, const std::string& subject, std::uint64_t syntax, bool translate)
{
    pattern_set_syntax(syntax);
    pattern_buffer buffer{};
    buffer.first_byte_map = static_cast<unsigned char*>(std::malloc(256));
    if (translate) {
        // Lower-case ASCII letters read as upper case, and one byte that
        // continues UTF-8 sequences as another.
        buffer.byte_map = static_cast<unsigned char*>(std::malloc(256));
        if (buffer.byte_map) {
            for (int b = 0; b < 256; ++b)
                buffer.byte_map[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
            buffer.byte_map[0xA9] = 0x89;
        }
    }
    if (pattern_compile_with_syntax(pattern.data(), static_cast<std::int64_t>(pattern.size()), &buffer) != nullptr) {
        pattern_free(&buffer);
        return;
    }
    match_registers regs{};
    const auto length = static_cast<std::int64_t>(subject.size());
    pattern_search_from(&buffer, subject.data(), length, 0, length, &regs);
    // Starts at the end with a negative range, so the same subject is searched backward.
    pattern_search_from(&buffer, subject.data(), length, length, -length, &regs);
    pattern_match_at(&buffer, subject.data(), length, 0, &regs);
    // Hands over the subject in two pieces, 3 and 4 bytes for a length of 7, so a match can
    // straddle the join.
    const auto half = length / 2;
    pattern_search_from_split(&buffer, subject.data(), half, subject.data() + half, length - half, 0, length, &regs,
                              length);
    // The searches share regs, so its arrays are freed once, after the last of them.
    std::free(regs.starts);
    std::free(regs.ends);
    pattern_free(&buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const unsigned flags = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t rest = size - 1;
    const char* nul = static_cast<const char*>(std::memchr(text, 0, rest));
    std::string pattern(text, nul ? static_cast<std::size_t>(nul - text) : rest);
    // Everything after the first NUL is the subject, further NULs included; with no NUL it is
    // empty.
    std::string subject = nul ? std::string(nul + 1, rest - pattern.size() - 1) : "";
    if (pattern.size() > 2000 || subject.size() > 4000)
        return 0;
    // The locale outlives a call, so it is set again for each input, before the pattern is
    // compiled.
    std::setlocale(LC_ALL, (flags & 0x40) ? "C.UTF-8" : "C");
    if (flags & 0x80) {
        std::uint64_t syntax = 0;
        // Up to four leading bytes supply the syntax bits and still remain in the pattern: "ab"
        // gives 0x6162. The mask below keeps the low 26 bits.
        for (std::size_t i = 0; i < pattern.size() && i < 4; ++i)
            syntax = syntax << 8 | static_cast<unsigned char>(pattern[i]);
        run_extended(pattern, subject, syntax & 0x3FFFFFF, (flags & 1) != 0);
    } else {
        // run_posix passes plain C strings, so the subject is cut at its first NUL.
        std::string c_subject = subject.substr(0, subject.find('\0'));
        run_posix(pattern, c_subject, flags);
    }
    return 0;
}
