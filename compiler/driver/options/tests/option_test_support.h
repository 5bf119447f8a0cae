// Shared helpers of the option tests: row lookup by text and a global
// diagnostic engine whose output goes to memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic_engine.h"
#include "options/option_table.h"

inline std::size_t option_named(const char* text)
{
    for (std::size_t i = 0; i < option_count; ++i)
        if (std::strcmp(option_table[i].text, text) == 0)
            return i;
    ADD_FAILURE() << "no option " << text;
    return option_count;
}

class option_diagnostics_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_name = "tov";
        engine = global_diagnostic_engine;
        diagnostic_engine_init(engine, static_cast<int>(option_count));
        stream = open_memstream(&buffer, &size);
        pp_set_stream(engine->printer, stream);
    }

    void TearDown() override
    {
        diagnostic_engine_finish(engine);
        std::fclose(stream);
        std::free(buffer);
    }

    std::string output()
    {
        std::fflush(stream);
        return std::string(buffer, size);
    }

    diagnostic_engine* engine = nullptr;
    FILE* stream = nullptr;
    char* buffer = nullptr;
    std::size_t size = 0;
};
