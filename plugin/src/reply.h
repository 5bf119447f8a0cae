#pragma once

#include <stddef.h>
#include <stdint.h>

#include "vo_companion/plugin_instance.h"

// Handles one chunk of the reply to the start request: the first chunk may
// begin with a status line; the rest goes to standard error with control
// characters made visible.
void relay_reply_chunk(PluginInstance* record, const char* data, size_t length);
