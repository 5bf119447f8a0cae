// The optional layers of the diagnostics install their services into every
// engine that is set up: source quoting, the edit context and the output
// formats. Each layer defines its installer in a file of its own; one that
// is not there installs nothing, and the engine works without it.
#pragma once

struct diagnostic_engine;

// Called at the end of diagnostic_engine_init.
void diagnostic_install_layers(diagnostic_engine* engine);

void install_source_quoting_layer(diagnostic_engine* engine);
void install_edit_context_layer(diagnostic_engine* engine);
// Fills diagnostic_output_initializers for the formats the layer provides.
void install_output_format_layers();
