// The edit context that applies fix-it hints: not part of this build yet, so the
// engine keeps its defaults.
#include "diagnostics/diagnostic_layers.h"

void install_edit_context_layer(diagnostic_engine *) {}
