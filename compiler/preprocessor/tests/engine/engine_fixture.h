// A real engine whose diagnostic hook records every report.
#pragma once

#include "preprocessor/engine.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

struct recorded_report {
    cpp_diagnostic_level level;
    cpp_warning_reason reason;
    std::string text;
};

inline std::vector<recorded_report>& recorded_reports()
{
    static std::vector<recorded_report> reports;
    return reports;
}

inline bool record_report(cpp_engine*, cpp_diagnostic_level level, cpp_warning_reason reason, annotated_location*,
                          const char* message, va_list* arguments)
{
    va_list copy;
    va_copy(copy, *arguments);
    char text[512];
    std::vsnprintf(text, sizeof text, message, copy);
    va_end(copy);
    recorded_reports().push_back({level, reason, text});
    return true;
}

class engine_fixture : public ::testing::Test {
protected:
    void SetUp() override { recorded_reports().clear(); }
    void TearDown() override
    {
        if (engine != nullptr)
            cpp_free_engine(engine);
    }

    cpp_engine* make_engine(cpp_language language, line_map_set* line_maps = nullptr)
    {
        if (engine != nullptr)
            cpp_free_engine(engine);
        engine = cpp_new_engine(language, nullptr, line_maps);
        engine->on_diagnostic = record_report;
        return engine;
    }

    cpp_engine_internals* internals() { return cpp_internals(engine); }
    const std::vector<recorded_report>& reports() { return recorded_reports(); }

    cpp_engine* engine = nullptr;
};
