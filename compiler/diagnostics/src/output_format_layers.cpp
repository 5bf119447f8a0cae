// The machine-readable output formats: JSON (1 and 2) and SARIF (3 and 4),
// each to standard error or to a file named after the base file name.
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_layers.h"
#include "diagnostics/json_output.h"
#include "diagnostics/sarif_output.h"

namespace {

void sarif_output_init(diagnostic_engine* engine, const char* base_file_name, int format)
{
    if (format == 3)
        sarif_init_for_stderr(engine);
    else
        sarif_init_for_file(engine, base_file_name);
}

}  // namespace

void install_output_format_layers()
{
    diagnostic_output_initializers[1] = json_output_init;
    diagnostic_output_initializers[2] = json_output_init;
    diagnostic_output_initializers[3] = sarif_output_init;
    diagnostic_output_initializers[4] = sarif_output_init;
}
