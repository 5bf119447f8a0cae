// Colours (SGR escape sequences looked up by name) and hyperlinks.
#pragma once

#include <cstddef>

#include "diagnostics/pretty_printer.h"

// Settles from a policy whether output is coloured, finds SGR sequences by colour name and chooses
// the hyperlink format; colorize_init takes its policy as a plain int.
enum color_policy : int {
    COLOR_POLICY_NEVER = 0,
    COLOR_POLICY_ALWAYS = 1,
    COLOR_POLICY_AUTO = 2
};

bool colorize_init(int policy);
bool apply_color_settings();
const char* color_start_sequence(bool show_color, const char* name, size_t name_length);
const char* color_start(bool show_color, const char* name);
const char* color_end_sequence(bool show_color);
hyperlink_format determine_url_format(int policy);
hyperlink_format parse_url_variables();
