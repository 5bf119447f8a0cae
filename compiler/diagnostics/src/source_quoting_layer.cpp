// Source quoting: the lines a diagnostic points at, with carets, labels and
// fix-it hints, printed under its message.
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_layers.h"
#include "diagnostics/source_quoting.h"

void install_source_quoting_layer(diagnostic_engine* engine) { engine->quote_source_hook = diagnostic_quote_source; }
