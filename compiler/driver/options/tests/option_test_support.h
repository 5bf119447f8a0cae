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

#include <memory>
#include <vector>

#include "options/common_options.h"
#include "options/decoded_option.h"
#include "options/option_finalization.h"
#include "options/option_storage.h"
#include "options/option_values.h"

// A values record, its was-set record and a handler set of the common and
// target handlers, decoding for the given language mask.
class option_values_test : public option_diagnostics_test {
protected:
    void SetUp() override
    {
        option_diagnostics_test::SetUp();
        init_option_obstack();
        init_options_struct(values.get(), was_set.get());
        handlers.on_unknown_option = [](const decoded_option*) { return true; };
        handlers.on_wrong_language = [](const decoded_option*, std::uint32_t) { ++wrong_language_calls; };
        handlers.target_override_hook = nullptr;
        handlers.handler_count = 2;
        handlers.handler_entries[0] = {common_handle_option, OPTF_COMMON};
        handlers.handler_entries[1] = {target_handle_option, OPTF_TARGET};
        wrong_language_calls = 0;
    }
    void TearDown() override
    {
        release_option_values(values.get(), was_set.get());
        option_diagnostics_test::TearDown();
    }

    // Decodes and reads every element as a command line of the mask.
    void read(std::vector<const char*> elements, std::uint32_t mask = OPTF_COMMON | OPTF_LANGUAGE_MASK | OPTF_TARGET)
    {
        elements.insert(elements.begin(), "tov");
        decoded_option* array = nullptr;
        std::size_t count = 0;
        decode_cmdline_options(elements.size(), elements.data(), mask, &array, &count);
        for (std::size_t i = 1; i < count; ++i)
            read_cmdline_option(values.get(), was_set.get(), &array[i], 0, mask, &handlers, engine);
        last_decoded.assign(array, array + count);
        std::free(array);
    }

    std::int64_t value_of(const char* text) { return option_integer_value(values.get(), option_named(text)); }

    std::unique_ptr<option_values> values = std::make_unique<option_values>();
    std::unique_ptr<option_values> was_set = std::make_unique<option_values>();
    option_handler_set handlers{};
    std::vector<decoded_option> last_decoded;
    static inline int wrong_language_calls = 0;
};
