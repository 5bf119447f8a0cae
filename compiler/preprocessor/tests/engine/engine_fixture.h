// A real engine whose diagnostic hook records every report.
#pragma once

#include "preprocessor/engine.h"
#include "recorded_report.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// Owns at most one engine at a time. The reports are kept outside the fixture, in one record
// shared by the tests.
class engine_fixture : public ::testing::Test {
protected:
    // A derived fixture with its own SetUp() must call this one, or reports of an earlier test
    // remain.
    void SetUp() override { recorded_reports().clear(); }
    void TearDown() override
    {
        if (engine != nullptr)
            cpp_free_engine(engine);
    }

    cpp_engine* make_engine(cpp_language language, line_map_set* line_maps = nullptr)
    {
        // Pointers taken from the old engine, internals() included, are invalid after this.
        if (engine != nullptr)
            cpp_free_engine(engine);
        engine = cpp_new_engine(language, nullptr, line_maps);
        engine->on_diagnostic = record_report;
        return engine;
    }

    cpp_engine_internals* internals() { return cpp_internals(engine); }
    const std::vector<recorded_report>& reports() { return recorded_reports(); }

    // Null until make_engine() is called. A test that frees the engine itself must set this to
    // null, or TearDown() frees it again.
    cpp_engine* engine = nullptr;
};
