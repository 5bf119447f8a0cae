// The option values the spec layer reads.
#pragma once

#include "driver/run_state.h"
#include "options/option_values.h"

// Each accessor reads one option through driver_options and gives false, or a null wrapper, while
// driver_options is null, so callers need no check of their own.
inline bool option_use_pipes() { return driver_options != nullptr && driver_options->x_pipe != 0; }
inline bool option_report_times() { return driver_options != nullptr && driver_options->x_time != 0; }
inline bool option_pass_exit_codes() { return driver_options != nullptr && driver_options->x_pass_exit_codes != 0; }
inline const char* option_wrapper() { return driver_options != nullptr ? driver_options->x_wrapper : nullptr; }
