/*
 * Installs source quoting, edit context and output formats, in that order.
 */
#include "diagnostics/diagnostic_layers.h"

void diagnostic_install_layers(diagnostic_engine* engine)
{
    install_source_quoting_layer(engine);
    install_edit_context_layer(engine);
    install_output_format_layers();
}
