// Specs whose output is more driver options.
#pragma once

void apply_self_spec(const char* spec);
void expand_configure_default(const char* option_class, const char* template_text);
void driver_get_configure_time_options(void (*callback)(const char* name, void* data), void* data);
