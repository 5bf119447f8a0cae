// A clean interpreter state for each case, and helpers to build switch
// tables and read what a spec expanded to.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "diagnostics/diagnostic_engine.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/switch_table.h"
#include "options/option_values.h"
#include "spec/interpreter.h"
#include "spec/interpreter_state.h"
#include "spec/temp_file_lists.h"

// Gives each test a fresh spec interpreter and reads back what a spec expanded to. The switch
// table, run state, options and diagnostic engine are process-wide, so SetUp initialises the specs
// and interpreter while TearDown undoes the usual changes. A test calls the setting helpers first,
// then expand(), and may then read the same result with arguments().
class SpecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine is set up once per process; only its error count is zeroed for each test.
        static bool engine_ready = false;
        if (!engine_ready) {
            diagnostic_engine_init(global_diagnostic_engine, 0);
            engine_ready = true;
        }
        init_spec_defaults();
        build_default_link_specs();
        init_spec_interpreter();
        global_diagnostic_engine->kind_counts[DIAG_ERROR] = 0;
    }
    void TearDown() override
    {
        // The files go before the lists, since clearing the lists first would lose the names to
        // delete.
        remove_temp_files();
        clear_temp_file_lists();
        clear_switch_table(current_switches);
        reset_spec_interpreter();
        run_state.linker_options.clear();
        run_state.preprocessor_options.clear();
        run_state.assembler_options.clear();
        run_state.save_temps_mode = SAVE_TEMPS_NONE;
        run_state.response_files_used = false;
        run_state.compiler_outputs = nullptr;
        run_state.dump_dir = nullptr;
        run_state.dump_base = nullptr;
        run_state.output_base = nullptr;
        run_state.undefined_env_allowed = false;
        driver_options->x_sanitize_mask = 0;
        driver_options->x_pipe = 0;
    }

    // Gives the run state a table of compiler outputs; returns it.
    static const char** set_compiler_outputs(std::initializer_list<const char*> outputs)
    {
        // The table is exactly as long as the list, so callers must pass the closing nullptr
        // themselves.
        auto** table = static_cast<const char**>(std::calloc(outputs.size(), sizeof(const char*)));
        std::copy(outputs.begin(), outputs.end(), table);
        run_state.compiler_outputs = table;
        return table;
    }

    // A switch as the command line gives it ("-O2"), with separate arguments.
    static void add_switch(const char* text, std::vector<const char*> arguments = {})
    {
        record_switch(text, arguments.size(), arguments.data(), false, true);
        // Closing the table after each switch lets a test expand between two additions.
        terminate_switch_table(current_switches);
    }

    // The arguments a spec expands to, joined by ",".
    static std::string expand(const char* spec)
    {
        int result = expand_spec(spec, nullptr);
        // A negative result leaves a visible mark, so a failure differs from a spec that expands
        // to nothing.
        std::string joined = result < 0 ? "<failed>" : "";
        for (std::uint32_t i = 0; i < spec_state.child_args.length(); ++i) {
            if (i != 0)
                joined += ',';
            joined += spec_state.child_args[i];
        }
        return joined;
    }

    static std::vector<std::string> arguments()
    {
        // Copies the strings, which keeps the argument boundaries even where an argument contains
        // a comma.
        return std::vector<std::string>(spec_state.child_args.begin(), spec_state.child_args.end());
    }

    static int errors() { return global_diagnostic_engine->kind_counts[DIAG_ERROR]; }
};
