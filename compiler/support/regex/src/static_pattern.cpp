// The process-wide pattern.
#include "error_texts.h"
#include "regex_engine.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t static_program_bytes = 200;

// Its buffers are allocated by the first compile and kept for later ones.
regex_pattern static_pattern{};
// Whether the process-wide pattern holds a successfully compiled program.
bool static_pattern_usable = false;

}  // namespace

const char* regex_compile_static(const char* text)
{
    // A null text compiles nothing and only asks whether an earlier pattern can still be used.
    if (text == nullptr)
        return static_pattern_usable ? nullptr : "No previous regular expression";
    if (static_pattern.automaton == nullptr) {
        static_pattern.automaton = static_cast<unsigned char*>(std::malloc(static_program_bytes));
        if (static_pattern.automaton == nullptr)
            return regex_error_text(REG_ESPACE);
        static_pattern.automaton_bytes = static_program_bytes;
        static_pattern.first_byte_map = static_cast<unsigned char*>(std::malloc(256));
        if (static_pattern.first_byte_map == nullptr) {
            // A null automaton means that nothing is allocated yet, so undoing the first
            // allocation lets the next call try both again.
            std::free(static_pattern.automaton);
            static_pattern.automaton = nullptr;
            static_pattern.automaton_bytes = 0;
            return regex_error_text(REG_ESPACE);
        }
    }
    static_pattern.anchors_at_newline = 1;
    // Cleared before the compiler overwrites the old program: after a failed compile,
    // regex_execute_static gives -1 until another compile succeeds.
    static_pattern_usable = false;
    const int code = regex_compile_program(reinterpret_cast<const unsigned char*>(text), std::strlen(text),
                                           regex_syntax_options, &static_pattern);
    if (code != REG_OK)
        return regex_error_text(code);
    static_pattern_usable = true;
    return nullptr;
}

int regex_execute_static(const char* subject)
{
    if (!static_pattern_usable)
        return -1;
    const std::size_t length = std::strlen(subject);
    if (length > INT32_MAX)
        return -1;
    const int size = static_cast<int>(length);
    // With a range equal to the size, the starts run from 0 to the end itself, so an empty match
    // there is found.
    const int found = regex_search(&static_pattern, subject, size, 0, size, nullptr);
    if (found == -2)
        return -1;
    // Only whether there is a match is told, not where: a match at position 0 also gives 1.
    return found >= 0 ? 1 : 0;
}
