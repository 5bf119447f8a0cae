// Quoted source lines under messages: not part of this build yet, so the
// engine keeps its defaults.
#include "diagnostics/diagnostic_layers.h"

void install_source_quoting_layer(diagnostic_engine *) {}
