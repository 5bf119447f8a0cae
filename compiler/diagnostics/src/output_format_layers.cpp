// The JSON and SARIF output formats: not part of this build yet, so the
// engine keeps its defaults.
#include "diagnostics/diagnostic_layers.h"

void install_output_format_layers() {}
