// An engine with recorded diagnostics and NUMBER tokens made from spellings.
#pragma once

#include "diagnostics/annotated_location.h"
#include "diagnostics/pretty_printer.h"
#include "preprocessor/engine.h"
#include "preprocessor/numbers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

struct recorded_diagnostic {
    cpp_diagnostic_level level;
    cpp_warning_reason reason;
    location_t location;
    std::string message;
};

// One list for the whole test program, since the callback is a plain function that gets no
// fixture. start_engine empties it, so a test sees only its own messages.
inline std::vector<recorded_diagnostic> recorded_diagnostics;

// Formats the message at once, while the arguments are still alive. Formatting uses up the list it
// is given, so it works on a copy and the caller's list stays as it was.
inline bool record_diagnostic(cpp_engine*, cpp_diagnostic_level level, cpp_warning_reason reason,
                              annotated_location* location, const char* message, va_list* arguments)
{
    pp_context printer;
    va_list copy;
    va_copy(copy, *arguments);
    formatted_text_args text = {message, &copy, 0, nullptr, location};
    pp_format(&printer, &text);
    pp_output_formatted_text(&printer);
    va_end(copy);
    recorded_diagnostics.push_back({level, reason, location->location_at(0), pp_buffered_text(&printer)});
    return true;
}

class NumberFixture : public ::testing::Test {
protected:
    void SetUp() override { start_engine(LANG_VAM_C17); }

    void TearDown() override { cpp_free_engine(engine); }

    // A fresh engine for the language, with no diagnostics recorded yet.
    void start_engine(cpp_language language)
    {
        // engine is null on the first call, from SetUp. Later calls replace the engine, so options
        // set on the old one do not carry over.
        if (engine)
            cpp_free_engine(engine);
        recorded_diagnostics.clear();
        engine = cpp_new_engine(language, nullptr, nullptr);
        engine->on_diagnostic = record_diagnostic;
    }

    // Keeps the engine and the recorded messages, unlike start_engine.
    void use_language(cpp_language language) { cpp_select_language(engine, language); }

    // The token points into spelling and copies nothing, so spelling must outlive it.
    pp_token number(const char* spelling)
    {
        pp_token token{};
        token.kind = CPP_NUMBER;
        token.value.literal.text = reinterpret_cast<const unsigned char*>(spelling);
        token.value.literal.length = std::uint32_t(std::strlen(spelling));
        return token;
    }

    number_kind classify(const char* spelling)
    {
        const pp_token token = number(spelling);
        return cpp_number_kind(engine, &token, nullptr, 0);
    }

    // The one message given, or "" when none.
    static std::string only_message()
    {
        if (recorded_diagnostics.empty())
            return "";
        // A second message fails the test here, but the first is still returned and the caller's
        // comparison runs too.
        EXPECT_EQ(recorded_diagnostics.size(), 1u);
        return recorded_diagnostics.front().message;
    }

    cpp_engine* engine = nullptr;
};
