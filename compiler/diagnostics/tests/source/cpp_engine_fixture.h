// A preprocessor engine record whose diagnostic hook records each report's
// level and formatted text.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "cpp_services/cpp_services.h"

// Gives each test a fresh cpp_engine whose on_diagnostic hook formats a message and appends it
// with its level to the list behind reports().
struct recorded_report {
    cpp_diagnostic_level level;
    std::string text;
};

class cpp_engine_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        reports().clear();
        engine = cpp_engine{};
        engine.on_diagnostic = record;
        engine.options.char_precision = 8;
        engine.options.wchar_precision = 32;
    }

    // The hook is static and has no fixture object to write to, so the list is shared by the whole
    // program and SetUp must clear it.
    static std::vector<recorded_report>& reports()
    {
        static std::vector<recorded_report> all;
        return all;
    }

    static bool record(cpp_engine*, cpp_diagnostic_level level, cpp_warning_reason, annotated_location*,
                       const char* message, va_list* arguments)
    {
        char text[512];
        // Formatting uses up a va_list, so it works on a copy and leaves the caller's own usable.
        // Text beyond 511 characters is cut.
        va_list copy;
        va_copy(copy, *arguments);
        std::vsnprintf(text, sizeof text, message, copy);
        va_end(copy);
        reports().push_back({level, text});
        return true;
    }

    cpp_engine engine{};
};
