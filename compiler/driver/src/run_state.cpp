// The process-wide run state and the option values the driver works on.
#include "driver/run_state.h"

#include <cstdlib>

#include "options/option_values.h"

driver_run_state run_state;

namespace {
option_values driver_option_values;
option_values driver_option_was_set;
}  // namespace

option_values* driver_options = &driver_option_values;
option_values* driver_options_set = &driver_option_was_set;

char* keep_for_run(char* text)
{
    run_state.run_texts.push(text);
    return text;
}

void reset_run_state_fields()
{
    for (char* text : run_state.run_texts)
        std::free(text);
    run_state.run_texts.release();
    run_state.assembler_options.release();
    run_state.preprocessor_options.release();
    run_state.linker_options.release();
    run_state.user_specs_files.release();
    run_state = driver_run_state{};
}
