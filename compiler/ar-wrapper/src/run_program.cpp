#include "ar_wrapper/run_program.h"

#include "support/pex.h"

const char* run_single_program(int flags, const char* executable, char* const* argv, const char* program_name,
                               const char* output_name, const char* error_name, int* status, int* error_number)
{
    pex_pipeline* pipeline = pex_create(0, program_name, nullptr);
    const char* error = pex_run_stage(pipeline, flags, executable, argv, output_name, error_name, error_number);
    if (error == nullptr && pex_collect_statuses(pipeline, 1, status) == 0) {
        *error_number = 0;
        error = "pex_get_status failed";
    }
    pex_release(pipeline);
    return error;
}
