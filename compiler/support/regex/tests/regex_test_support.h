// Helpers shared by the engine's tests.
#ifndef TARVEL_SUPPORT_REGEX_TEST_SUPPORT_H
#define TARVEL_SUPPORT_REGEX_TEST_SUPPORT_H

#include "support/regex.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// A pattern compiled through the POSIX-style operation, freed on scope exit.
class compiled_pattern {
public:
    compiled_pattern(const std::string& text, int flags) : code_(regex_pattern_compile(&pattern_, text.c_str(), flags))
    {
    }
    ~compiled_pattern() { regex_pattern_free(&pattern_); }
    // A copy would free the same buffers a second time.
    compiled_pattern(const compiled_pattern&) = delete;
    compiled_pattern& operator=(const compiled_pattern&) = delete;

    int code() const { return code_; }
    regex_pattern* get() { return &pattern_; }

    // "(s,e)" for the whole match and each group ("(?,?)" unset), or "NOMATCH".
    std::string spans(const std::string& subject, std::size_t groups, int flags = 0)
    {
        // Slot 0 is the whole match, so groups may be at most 63. It may exceed the pattern's own
        // groups; the extra ones print as unset.
        match_offsets offsets[64];
        const int result = regex_pattern_match(&pattern_, subject.c_str(), groups + 1, offsets, flags);
        if (result == REG_NOMATCH)
            return "NOMATCH";
        // The code becomes part of the text, so a comparison with expected spans fails and shows
        // which error occurred.
        if (result != REG_OK)
            return "ERROR " + std::to_string(result);
        std::string text;
        for (std::size_t i = 0; i <= groups; ++i) {
            if (offsets[i].start_offset < 0)
                text += "(?,?)";
            else
                text +=
                    "(" + std::to_string(offsets[i].start_offset) + "," + std::to_string(offsets[i].end_offset) + ")";
        }
        return text;
    }

private:
    // Must stay declared before code_: members are initialized in this order, and the record has
    // to be zeroed before the compile in code_'s initializer fills it.
    regex_pattern pattern_{};
    int code_;
};

// A pattern compiled with explicit syntax options through
// regex_compile_with_syntax, with its own first-byte map.
class syntax_pattern {
public:
    syntax_pattern(const std::string& text, std::uint64_t syntax)
    {
        // The syntax is process-wide, so it is changed for this one compile and then put back for
        // the other tests.
        const std::uint64_t previous = regex_set_syntax(syntax);
        pattern_.first_byte_map = map_;
        message_ = regex_compile_with_syntax(text.data(), text.size(), &pattern_);
        regex_set_syntax(previous);
    }
    // Frees the program alone, because the first-byte map is an array inside this object and must
    // not go to free.
    ~syntax_pattern() { std::free(pattern_.automaton); }
    syntax_pattern(const syntax_pattern&) = delete;
    syntax_pattern& operator=(const syntax_pattern&) = delete;

    const char* message() const { return message_; }
    regex_pattern* get() { return &pattern_; }

private:
    regex_pattern pattern_{};
    unsigned char map_[256] = {};
    // Null after a successful compile, otherwise the error text.
    const char* message_ = nullptr;
};

#endif
