// Environment variables written for the child programs.
#pragma once

void export_option_list();
void export_assembler_options();
void export_driver_path(const char* argv0);
void export_lto_helper_path();
void export_offload_targets();
void export_link_search_paths();
void check_inherited_jobserver();
// A new text with a backslash before every blank and tab.
char* escape_blanks(const char* text);
// Single quotes around the text, inner quotes written as '\'' .
void append_shell_quoted(struct obstack* stack, const char* text);
