#pragma once

#include <stdint.h>

#include "vo_companion/plugin_instance.h"

// Copies the embed attributes into the record; on an allocation failure
// nothing stays allocated and the result is false.
bool CopyArgs(PluginInstance* record, int16_t argc, char* argn[], char* argv[]);

// Frees the attribute copies and sets the count to 0.
void FreeArgs(PluginInstance* record);

// Sends the start request; its answer arrives as the reply stream.
void StartApplication(PluginInstance* record);
